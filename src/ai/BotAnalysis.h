#pragma once
#include <array>

#include "core/Card.h"

namespace lumora {

// The working lists of one computer-player analysis: a hand decomposed into runs,
// colour groups, two-card runs and loose cards, with the jokers placed into them.
// One object lives for one turn decision (or one arrangement); the field names are
// the ones the diagnostic log prints.
struct BotAnalysis {
    // Runs of three or more cards of one suit, ascending; a joker may stand anywhere.
    MeldList valid_pairs;
    // Cards of one rank in distinct suits (two to four), jokers appended at the end.
    MeldList color_pairs;
    // Two-card runs [low, high]; a used entry becomes {-1, -1} and stays in the list.
    MeldList straight_pairs;
    // Loose cards; a used entry becomes -1 and stays in the list.
    CardList other_tiles;
    // Unassigned copies per non-joker code, and jokers not placed yet.
    std::array<int, kJoker> counts{};
    int jokerCount = 0;

    void clear();

    // Counts a hand list into the count table and the joker count (-1 skipped).
    void countHand(const CardList& hand);
    // One pass of run extraction over the count table.
    void extractRuns();
    // One pass of colour-group extraction: a rank yields a group when more than
    // threshold suits of it are unassigned.
    void extractColorGroups(int threshold);

    // Decomposition: counting, runs twice and groups of three or more.
    void firstStage(const CardList& hand);
    // Joins neighbouring two-card runs of one suit with a one-rank gap by a joker.
    void fillJokerGaps();
    // Gives the two-card runs back, prefers colour groups, finds new runs, groups of
    // two, the loose cards, and merges two-card runs into colour groups.
    void secondStage();
    void mergeTwoCardRuns();

    // Files a freshly drawn card into the lists.
    void sortDrawnCard(int card);

    // Offers every unplaced joker to the best candidate, in two phases. Returns the
    // number of jokers placed.
    int placeJokers();

    // Whether a two-card-run entry is still in use.
    static bool isLive(const CardList& twoCardRun) {
        return !twoCardRun.empty() && twoCardRun[0] != kEmpty;
    }

private:
    bool placeJokerPhase1();
    bool placeJokerPhase2();
};

}  // namespace lumora
