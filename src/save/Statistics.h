#pragma once
// The player's statistics over every match played to its end, kept in their own file
// (statistics.json, StatisticsFile). Counted from what the table's moves did (their
// events and the table after them), so every way a hand ends counts the same.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Table.h"
#include "save/SavedMatch.h"

namespace lumora::save {

inline constexpr int kStatisticsVersion = 1;
inline constexpr std::size_t kLastTotalsKept = 20;

struct Tally {
    int played = 0;
    int won = 0;
    friend bool operator==(const Tally&, const Tally&) = default;
};

struct Statistics {
    // Matches played to their last hand; a tie for the lowest total is a win.
    int matchesPlayed = 0;
    int matchesWon = 0;
    int matchesLost = 0;
    // Hands played to their end, and those the player ended by discarding the last card.
    int handsPlayed = 0;
    int handsFinished = 0;
    std::optional<int> bestMatchTotal;  // the player's lowest match total
    std::optional<int> bestHand;        // the player's lowest points in one hand
    // The player's first openings of a hand, and the most series points one reached.
    int openingsSeries = 0;
    int openingsPairs = 0;
    int highestOpening = 0;
    int penalties51 = 0;  // discards that fitted a table meld
    int jokersTakenBack = 0;
    int currentStreak = 0;  // matches won in a row, up to the last one
    int longestStreak = 0;
    std::map<int, Tally> byLevel;   // the computer players' level (0: before levels)
    std::map<int, Tally> byLength;  // hands in the match
    std::vector<int> lastTotals;    // the player's totals, oldest first, at most 20

    // The last step counted, so that a step made again after a restart (the statistics
    // were written, the match was not) is not counted twice.
    std::uint64_t countedMatch = 0;
    long long countedStep = -1;

    // Win rate in percent; 0 before the first match.
    double winRate() const {
        return matchesPlayed > 0 ? 100.0 * matchesWon / matchesPlayed : 0.0;
    }

    // Counts what one step of `match` did: `events` are that step's, match.table the
    // table after it, match.step its number. False when nothing changed (the step
    // counted nothing, or it was counted already): the file need not be written.
    bool count(const SavedMatch& match, const Events& events);

    friend bool operator==(const Statistics&, const Statistics&) = default;
};

std::string toJson(const Statistics& statistics);
// Refuses (nullopt, the reason in *why) a document that toJson did not write: not
// JSON, another version, a field missing, unknown or out of range, figures that cannot
// go together (more wins than matches). Never throws.
std::optional<Statistics> statisticsFromJson(std::string_view text, std::string* why = nullptr);

}  // namespace lumora::save
