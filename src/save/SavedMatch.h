#pragma once
// A match as it stands after its last move, everything needed to continue it: the
// table (whose turn, the phase, the deck, the hands, the melds, the per-hand points and
// the totals), the match's options, the computer players' names, where its deals come
// from, the human's own arrangement of the rack, and the moves the seat on turn has
// decided and not made yet. Saved as JSON after every move (match.json, MatchFile).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Table.h"
#include "rules/bots/BotPlayer.h"
#include "save/DealNumber.h"

namespace lumora::save {

inline constexpr int kSavedMatchVersion = 1;
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr int kMaxLevel = 9;
inline constexpr int kRackRows = 3;

struct MatchOptions {
    int length = 3;     // hands: 1, 3, 5 or 7 (GameLenght)
    int minimum = 51;   // first opening's minimum: 51, 71, 81 or 101
    bool doubling = false;
    bool takeDiscard = false;  // the computer players may take the top discard
    int level = 0;             // the computer players' level; 0 while there are none
    friend bool operator==(const MatchOptions&, const MatchOptions&) = default;
};

// The human's rows, upper first, each left to right as the player placed the cards.
// All empty: no arrangement kept (the rack arranges the hand afresh).
using RackArrangement = std::array<std::vector<int>, kRackRows>;

struct SavedMatch {
    // Chosen when the match starts; the statistics count each step of a match once.
    std::uint64_t id = 0;
    std::uint64_t seed = 0;   // the seed of the match's deals
    int firstDeal = 1;        // the deal of hand 1 (a match started from a deal number)
    long long step = 0;       // deals and moves made in the match so far
    MatchOptions options;
    std::array<std::string, kPlayerCount - 1> botNames;  // seats 1..3
    Table table;
    RackArrangement rack;
    // The seat on turn decided these and has not made them yet: a computer player
    // resumed in the middle of its turn plays them.
    FixedList<Move, kMaxPlanMoves> plannedMoves;

    // The deal of the hand on the table.
    DealNumber deal() const { return {seed, firstDeal + table.numOfPlayedGame - 1}; }
    // The last hand is over: there is nothing to continue.
    bool finished() const {
        return table.phase == Phase::HandOver && table.numOfPlayedGame >= table.finishNum;
    }
};

// The options as the table holds them (length, minimum, doubling), for a new match.
void applyOptions(Table& table, const MatchOptions& options);

std::string toJson(const SavedMatch& match);

// The match of a document written by toJson. Refuses (nullopt, the reason in *why)
// anything that is not such a document: not JSON, another version, a field missing,
// unknown, of the wrong type or out of range, a table the rules cannot reach
// (Table::check), options or a score board that disagree with the table, a rack
// arrangement that does not hold the human's cards, planned moves the rules refuse.
// Never throws.
std::optional<SavedMatch> savedMatchFromJson(std::string_view text, std::string* why = nullptr);

}  // namespace lumora::save
