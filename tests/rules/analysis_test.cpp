// The computer players' reading of a hand: runs, colour groups, two-card runs, the
// drawn card, joker placement and the series an opening would lay.
#include "rules/bots/Analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "RulesTestSupport.h"

namespace lumora::testing {
namespace {

using bots::Analysis;
using bots::Cards;

CardList plain(const Cards& c) {
    return CardList(c.begin(), c.end());
}

template <class List>
MeldList plain(const List& lists) {
    MeldList out;
    for (const Cards& c : lists) out.push_back(plain(c));
    return out;
}

template <class List>
List listOf(const MeldList& melds) {
    List out;
    for (const CardList& m : melds) {
        Cards c;
        for (int code : m) c.push_back(static_cast<std::int8_t>(code));
        out.push_back(c);
    }
    return out;
}

MeldList live(const FixedList<Cards, 16>& twoCardRuns) {
    MeldList out;
    for (const Cards& r : twoCardRuns) {
        if (Analysis::isLive(r)) out.push_back(plain(r));
    }
    return out;
}

CardList loose(const Cards& tiles) {
    CardList out;
    for (int c : tiles) {
        if (c != kEmpty) out.push_back(c);
    }
    return out;
}

Analysis counted(const CardList& hand) {
    Analysis a;
    for (int code : hand) a.countCard(code);
    return a;
}

TEST(FirstStage, TwoRunPassesFindTheSecondCopiesAndRunsStopAtTheSuitEnd) {
    Analysis a = counted({3, 3, 4, 4, 5, 5});
    a.firstStage();
    EXPECT_EQ(plain(a.valid_pairs), (MeldList{{3, 4, 5}, {3, 4, 5}}));

    // King and ace of diamonds, then the two of clubs: no run across suits.
    Analysis b = counted({D(13), D(14), C(2)});
    b.firstStage();
    EXPECT_TRUE(b.valid_pairs.empty());
    EXPECT_EQ(plain(b.straight_pairs), (MeldList{{D(13), D(14)}}));
    EXPECT_EQ(b.counts[C(2)], 1);
}

TEST(ColourGroups, ThreeSuitsMakeAGroupAtFirstTwoOnlyInTheSecondStage) {
    struct Row {
        CardList hand;
        MeldList groups;
    };
    const std::vector<Row> rows = {
        {{7, 20, 33}, {{7, 20, 33}}},
        {{7, 20}, {}},
        {{46, 7, 33, 20}, {{7, 20, 33, 46}}},  // suit order, not hand order
        {{7, 7, 20, 20, 33}, {{7, 20, 33}}},   // one group per rank per pass
    };
    for (const Row& row : rows) {
        Analysis a = counted(row.hand);
        a.firstStage();
        EXPECT_EQ(plain(a.color_pairs), row.groups) << ::testing::PrintToString(row.hand);
    }
    Analysis two = counted({7, 20});
    two.firstStage();
    two.secondStage();
    EXPECT_EQ(plain(two.color_pairs), (MeldList{{7, 20}}));
}

TEST(Decomposition, SecondStagePrefersColourGroupsToTwoCardRuns) {
    // 7♦ 8♦ is a two-card run after the first stage; the 8s of three suits then win it.
    Analysis a = counted({D(7), D(8), C(8), H(8)});
    a.firstStage();
    EXPECT_EQ(live(a.straight_pairs), (MeldList{{D(7), D(8)}}));
    a.fillJokerGaps();
    a.secondStage();
    EXPECT_EQ(plain(a.color_pairs), (MeldList{{D(8), C(8), H(8)}}));
    EXPECT_TRUE(live(a.straight_pairs).empty());
    EXPECT_EQ(loose(a.other_tiles), (CardList{D(7)}));
}

TEST(Decomposition, JokerFillsTheGapBetweenNeighbouringTwoCardRuns) {
    Analysis a = counted({S(3), S(4), S(6), S(7), J});
    a.firstStage();
    a.fillJokerGaps();
    EXPECT_EQ(plain(a.valid_pairs), (MeldList{{S(3), S(4), J, S(6), S(7)}}));
    EXPECT_EQ(a.jokerCount, 0);
}

TEST(Decomposition, TwoCardRunMergesIntoAColourGroupOfItsRank) {
    // The tens of three suits form a group at once; 9-10 of spades gives the group its
    // fourth suit and the nine goes loose.
    Analysis a = counted({D(10), C(10), H(10), S(9), S(10)});
    a.firstStage();
    a.fillJokerGaps();
    a.secondStage();
    EXPECT_EQ(plain(a.color_pairs), (MeldList{{D(10), C(10), H(10), S(10)}}));
    EXPECT_TRUE(live(a.straight_pairs).empty());
    EXPECT_EQ(loose(a.other_tiles), (CardList{S(9)}));
}

TEST(Decomposition, EveryCardEndsInExactlyOneListForRandomHands) {
    std::mt19937 rng(2024);
    std::vector<int> deck;
    for (int code = 0; code <= kJoker; ++code) deck.insert(deck.end(), {code, code});
    for (int round = 0; round < 500; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        Analysis a = counted(CardList(deck.begin(), deck.begin() + 14));
        a.firstStage();
        a.fillJokerGaps();
        a.secondStage();
        a.sortDrawnCard(deck[14]);
        a.placeJokers();

        std::map<int, int> seen;
        auto count = [&seen](const Cards& meld) {
            for (int c : meld) {
                if (c != kEmpty) ++seen[c];
            }
        };
        for (const Cards& m : a.valid_pairs) count(m);
        for (const Cards& m : a.color_pairs) count(m);
        for (const Cards& m : a.straight_pairs) count(m);
        count(a.other_tiles);
        seen[J] += a.jokerCount;
        if (seen[J] == 0) seen.erase(J);
        std::map<int, int> expected;
        for (int i = 0; i < 15; ++i) ++expected[deck[i]];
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
        Analysis a;
        a.valid_pairs = listOf<FixedList<Cards, 8>>({{D(2), D(3), D(4)}});
        a.straight_pairs =
            listOf<FixedList<Cards, 16>>({{H(3), H(4)}, {H(6), H(7)}, {S(9), S(10)}});
        a.sortDrawnCard(row.card);
        EXPECT_EQ(plain(a.valid_pairs), row.runs) << row.what;
        EXPECT_EQ(loose(a.other_tiles), row.loose) << row.what;
    }
    Analysis a;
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
    const MeldList fullSuit = {
        {C(2), C(3), C(4), C(5), C(6), C(7), C(8), C(9), C(10), C(11), C(12), C(13), C(14)}};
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
        {"full suit takes no joker", fullSuit, {}, {}, {}, 1, fullSuit, {}},
    };
    for (const Row& row : rows) {
        Analysis a;
        a.valid_pairs = listOf<FixedList<Cards, 8>>(row.runs);
        a.color_pairs = listOf<FixedList<Cards, 8>>(row.groups);
        a.straight_pairs = listOf<FixedList<Cards, 16>>(row.twoCardRuns);
        for (int c : row.loose) a.other_tiles.push_back(static_cast<std::int8_t>(c));
        a.jokerCount = row.jokers;
        a.placeJokers();
        EXPECT_EQ(plain(a.valid_pairs), row.runsAfter) << row.what;
        EXPECT_EQ(plain(a.color_pairs), row.groupsAfter) << row.what;
    }
}

TEST(OpeningSeries, GroupsFirstAndOnlyMeldsOfThreeOrMore) {
    Analysis a;
    a.color_pairs = listOf<FixedList<Cards, 8>>({{D(7), C(7)}, {D(9), C(9), H(9)}});
    a.valid_pairs = listOf<FixedList<Cards, 8>>({{S(2), S(3), S(4)}});
    const bots::Series s = bots::seriesOf(a);
    EXPECT_EQ(plain(s.melds), (MeldList{{D(9), C(9), H(9)}, {S(2), S(3), S(4)}}));
    EXPECT_EQ(CardList(s.types.begin(), s.types.end()), (CardList{kSetGroup, kSetRun}));
    // 27 for the nines, 9 for the run; a joker counts as the card it stands for.
    EXPECT_EQ(s.points(), 36);
    EXPECT_EQ(s.cardCount(), 6);
    Analysis b;
    b.valid_pairs = listOf<FixedList<Cards, 8>>({{S(5), J, S(7)}});
    EXPECT_EQ(bots::seriesOf(b).points(), 18);
}

}  // namespace
}  // namespace lumora::testing
