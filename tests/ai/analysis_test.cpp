// Hand analysis: extraction, decomposition, the drawn card, joker placement and the
// helpers that choose and score melds.
#include <algorithm>
#include <map>
#include <random>

#include "BotFixture.h"
#include "ai/BotAnalysis.h"

namespace lumora::testing {
namespace {

MeldList live(const MeldList& twoCardRuns) {
    MeldList out;
    for (const CardList& r : twoCardRuns) {
        if (BotAnalysis::isLive(r)) out.push_back(r);
    }
    return out;
}

CardList loose(const CardList& tiles) {
    CardList out;
    for (int c : tiles) {
        if (c != kEmpty) out.push_back(c);
    }
    return out;
}

BotAnalysis counted(const CardList& hand) {
    BotAnalysis a;
    a.countHand(hand);
    return a;
}

TEST(RunExtraction, SecondPassFindsTheSecondCopiesAndRunsStopAtTheSuitEnd) {
    BotAnalysis a = counted({3, 3, 4, 4, 5, 5});
    a.extractRuns();
    a.extractRuns();
    EXPECT_EQ(a.valid_pairs, (MeldList{{3, 4, 5}, {3, 4, 5}}));

    // King and ace of diamonds, then the two of clubs: no run across suits.
    BotAnalysis b = counted({D(13), D(14), C(2)});
    b.extractRuns();
    EXPECT_TRUE(b.valid_pairs.empty());
    EXPECT_EQ(b.straight_pairs, (MeldList{{D(13), D(14)}}));
    EXPECT_EQ(b.counts[C(2)], 1);
}

TEST(ColourGroups, ThresholdDecidesWhetherTwoSuitsMakeAGroup) {
    struct Row {
        CardList hand;
        int threshold;
        MeldList groups;
    };
    const std::vector<Row> rows = {
        {{7, 20, 33}, 2, {{7, 20, 33}}},         {{7, 20}, 2, {}}, {{7, 20}, 1, {{7, 20}}},
        {{46, 7, 33, 20}, 2, {{7, 20, 33, 46}}},  // suit order, not hand order
        {{7, 7, 20, 20, 33}, 2, {{7, 20, 33}}},   // one group per rank per pass
    };
    for (const Row& row : rows) {
        BotAnalysis a = counted(row.hand);
        a.extractColorGroups(row.threshold);
        EXPECT_EQ(a.color_pairs, row.groups);
    }
}

TEST(Decomposition, SecondStagePrefersColourGroupsToTwoCardRuns) {
    // 7♦ 8♦ is a two-card run after the first stage; the 8s of three suits then win it.
    BotAnalysis a;
    a.firstStage({D(7), D(8), C(8), H(8)});
    EXPECT_EQ(live(a.straight_pairs), (MeldList{{D(7), D(8)}}));
    a.fillJokerGaps();
    a.secondStage();
    EXPECT_EQ(a.color_pairs, (MeldList{{D(8), C(8), H(8)}}));
    EXPECT_TRUE(live(a.straight_pairs).empty());
    EXPECT_EQ(loose(a.other_tiles), (CardList{D(7)}));
}

TEST(Decomposition, JokerFillsTheGapBetweenNeighbouringTwoCardRuns) {
    BotAnalysis a;
    a.firstStage({S(3), S(4), S(6), S(7), J});
    a.fillJokerGaps();
    EXPECT_EQ(a.valid_pairs, (MeldList{{S(3), S(4), J, S(6), S(7)}}));
    EXPECT_EQ(a.jokerCount, 0);
}

TEST(Decomposition, TwoCardRunMergesIntoAColourGroupOfItsRank) {
    // The tens of three suits form a group at once; 9-10 of spades gives the group its
    // fourth suit and the nine goes loose.
    BotAnalysis a;
    a.firstStage({D(10), C(10), H(10), S(9), S(10)});
    a.fillJokerGaps();
    a.secondStage();
    EXPECT_EQ(a.color_pairs, (MeldList{{D(10), C(10), H(10), S(10)}}));
    EXPECT_TRUE(live(a.straight_pairs).empty());
    EXPECT_EQ(loose(a.other_tiles), (CardList{S(9)}));
}

TEST(Decomposition, EveryCardEndsInExactlyOneListForRandomHands) {
    std::mt19937 rng(2024);
    std::vector<int> deck;
    for (int code = 0; code <= kJoker; ++code) deck.insert(deck.end(), {code, code});
    for (int round = 0; round < 500; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const CardList hand(deck.begin(), deck.begin() + 14);
        BotAnalysis a;
        a.firstStage(hand);
        a.fillJokerGaps();
        a.secondStage();
        a.sortDrawnCard(deck[14]);
        a.placeJokers();

        std::map<int, int> seen;
        for (const MeldList* list : {&a.valid_pairs, &a.color_pairs, &a.straight_pairs}) {
            for (const CardList& meld : *list) {
                for (int c : meld) {
                    if (c != kEmpty) ++seen[c];
                }
            }
        }
        for (int c : a.other_tiles) {
            if (c != kEmpty) ++seen[c];
        }
        seen[J] += a.jokerCount;
        std::map<int, int> expected;
        for (int i = 0; i < 15; ++i) ++expected[deck[i]];
        if (seen[J] == 0) seen.erase(J);
        ASSERT_EQ(seen, expected) << "round " << round;
    }
}

TEST(DrawnCard, FilesIntoTheFirstPlaceThatTakesIt) {
    struct Row {
        const char* what;
        int card;
        MeldList runs;
        CardList loose;
    };
    // Lists before the draw: two-card runs [3♥ 4♥] [6♥ 7♥] [9♠ 10♠], run [2♦ 3♦ 4♦].
    const std::vector<Row> rows = {
        {"closes the gap", H(5), {{D(2), D(3), D(4)}, {H(3), H(4), H(5), H(6), H(7)}}, {}},
        {"above a two-card run", S(11), {{D(2), D(3), D(4)}, {S(9), S(10), S(11)}}, {}},
        {"below a two-card run", H(2), {{D(2), D(3), D(4)}, {H(2), H(3), H(4)}}, {}},
        {"on top of a run", D(5), {{D(2), D(3), D(4), D(5)}}, {}},
        {"nowhere", C(9), {{D(2), D(3), D(4)}}, {C(9)}},
    };
    for (const Row& row : rows) {
        BotAnalysis a;
        a.valid_pairs = {{D(2), D(3), D(4)}};
        a.straight_pairs = {{H(3), H(4)}, {H(6), H(7)}, {S(9), S(10)}};
        a.sortDrawnCard(row.card);
        EXPECT_EQ(a.valid_pairs, row.runs) << row.what;
        EXPECT_EQ(loose(a.other_tiles), row.loose) << row.what;
    }
    BotAnalysis a;
    a.sortDrawnCard(J);
    EXPECT_EQ(a.jokerCount, 1);
}

TEST(JokerPlacement, PicksTheCandidateTheKeysPrefer) {
    struct Row {
        const char* what;
        MeldList runs, groups, twoCardRuns;
        CardList loose;
        int jokers;
        MeldList runsAfter, groupsAfter;
    };
    const std::vector<Row> rows = {
        {"two loose cards with a gap", {}, {}, {}, {D(4), D(6)}, 1, {{D(4), J, D(6)}}, {}},
        {"a king-ace run takes it below", {}, {}, {{S(13), S(14)}}, {}, 1, {{J, S(13), S(14)}}, {}},
        {"two-card run with a loose card above",
         {},
         {},
         {{C(5), C(6)}},
         {C(8)},
         1,
         {{C(5), C(6), J, C(8)}},
         {}},
        // The two-card run 9-10 keys 9, the group of two sevens keys gtv 7.
        {"higher key wins",
         {},
         {{D(7), C(7)}},
         {{H(9), H(10)}},
         {},
         1,
         {{H(9), H(10), J}},
         {{D(7), C(7)}}},
        // Phase 2, loose card two above a run's top: its key is a rank position, the
        // plain top extension's a card value, and they are compared as they stand.
        {"low run: value key wins",
         {{S(3), S(4), S(5)}},
         {},
         {},
         {S(7)},
         1,
         {{S(3), S(4), S(5), J}},
         {}},
        {"high run: rank key wins",
         {{S(10), S(11), S(12)}},
         {},
         {},
         {S(14)},
         1,
         {{S(10), S(11), S(12), J, S(14)}},
         {}},
        {"ace-high run gets it in front",
         {{H(12), H(13), H(14)}},
         {},
         {},
         {},
         1,
         {{J, H(12), H(13), H(14)}},
         {}},
        // Equal keys (a jack either way): every run is offered the joker on top before
        // any is offered one below, so the later run's top extension is kept.
        {"top before bottom on a tie",
         {{D(12), D(13), D(14)}, {C(8), C(9), C(10)}},
         {},
         {},
         {},
         1,
         {{D(12), D(13), D(14)}, {C(8), C(9), C(10), J}},
         {}},
        {"group of three gets a fourth",
         {},
         {{D(9), C(9), H(9)}},
         {},
         {},
         1,
         {},
         {{D(9), C(9), H(9), J}}},
        // A whole suit: no room below the two nor above the ace.
        {"full suit takes no joker",
         {{C(2), C(3), C(4), C(5), C(6), C(7), C(8), C(9), C(10), C(11), C(12), C(13), C(14)}},
         {},
         {},
         {},
         1,
         {{C(2), C(3), C(4), C(5), C(6), C(7), C(8), C(9), C(10), C(11), C(12), C(13), C(14)}},
         {}},
    };
    for (const Row& row : rows) {
        BotAnalysis a;
        a.valid_pairs = row.runs;
        a.color_pairs = row.groups;
        a.straight_pairs = row.twoCardRuns;
        a.other_tiles = row.loose;
        a.jokerCount = row.jokers;
        a.placeJokers();
        EXPECT_EQ(a.valid_pairs, row.runsAfter) << row.what;
        EXPECT_EQ(a.color_pairs, row.groupsAfter) << row.what;
    }
}

TEST(MeldHelpers, SetPairsKeepsGroupsFirstAndOnlyMeldsOfThree) {
    const MeldList groups = {{D(7), C(7)}, {D(9), C(9), H(9)}};
    const MeldList runs = {{S(2), S(3), S(4)}};
    GameAI::_pairs = GameAI::setPairs(groups, runs);
    EXPECT_EQ(GameAI::_pairs, (MeldList{{D(9), C(9), H(9)}, {S(2), S(3), S(4)}}));
    EXPECT_EQ(GameAI::_pairs_type, (std::vector<int>{kSetGroup, kSetRun}));
    // 27 for the nines, 9 for the run; a joker counts as the card it stands for.
    EXPECT_EQ(GameAI::calculateSeriPlayerPoint(), 36);
    GameAI::_pairs = GameAI::setPairs({}, {{S(5), J, S(7)}});
    EXPECT_EQ(GameAI::calculateSeriPlayerPoint(), 18);
}

TEST(MeldHelpers, FindThrowTileDependsOnWhetherThePlayerOpened) {
    struct Row {
        CardList candidates;
        bool opened;
        int expected;
    };
    const std::vector<Row> rows = {
        {{4, 9, J}, false, 4}, {{4, 9, J}, true, J},          {{9, 13}, false, 13},
        {{9, 13}, true, 9},    {{D(10), C(11)}, true, D(10)},  // equal values: the earliest stays
    };
    for (const Row& row : rows) {
        GameCore::playerData_didOpenned[2] = row.opened;
        EXPECT_EQ(GameAI::findThrowTile(row.candidates, 2), row.expected);
    }
    GameCore::playerData_didOpenned[2] = false;
}

}  // namespace
}  // namespace lumora::testing
