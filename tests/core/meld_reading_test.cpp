/*
 * Checks how GamePlayHelper::splitCardList reads a rack row into series, points and pairs, and
 * what display data it hands back. The results land in static fields such as playerCardSets,
 * seriCount and pairCount, so a test reads a row and then inspects those fields. An upper row
 * starts the lists and points afresh while middle and lower rows add to them, so the rows have to
 * be read from top to bottom. The tests zero setCounter themselves before an upper row, because
 * series are numbered onward from it across rows.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace lumora::test {
namespace {

using Row = GamePlayHelper::RowType;

// One expected series: pos and size are counted in row positions, and type is 0 for a run and 1
// for a group. For the row 1 2 3 7 8 9 the second series has pos 3 and size 3.
struct Series {
    int pos, size, type;
    bool increasing;
    CardList stored;  // codes of the MiddleCardSet (runs ascending)
};

// The points are the total over the row's series. Pairs are listed apart from the series and may
// use the same cards, so they never add to the points.
struct ReadCase {
    const char* name;
    CardList row;
    std::vector<Series> series;
    int points;
    MeldList pairs;
};

class MeldReading : public RulesTest {
protected:
    // Reads codes as the upper row, their slots numbered from 100 so they differ from
    // every position.
    static std::vector<CardDisplay> readUpper(const CardList& row,
                                              std::vector<int>* slotsOut = nullptr) {
        std::vector<int> slots;
        for (size_t k = 0; k < row.size(); ++k) slots.push_back(100 + static_cast<int>(k));
        if (slotsOut) *slotsOut = slots;
        std::vector<CardDisplay> display;
        // Series are numbered onward from this counter, so it has to start at 0 for the first
        // series of the row to be number 0.
        GamePlayHelper::setCounter = 0;
        // An ASSERT would not compile here, since it needs a function returning void; a refused
        // read is recorded as a failure and the caller still gets the display vector.
        EXPECT_TRUE(GamePlayHelper::splitCardList(row, slots, Row::Upper, &display));
        return display;
    }
};

TEST_F(MeldReading, SeriesScanAndPoints) {
    // The scan goes left to right and tries a run before a group: in 3♣ 4♣ 5♣ 5♥ 5♦ the run takes
    // the 5♣, and the two fives left are too few for a group. Pairs come from a separate
    // left-to-right pass over neighbours in which a card is used once, so 9♥ 9♥ joker gives one
    // pair and leaves the joker over.
    const ReadCase cases[] = {
        {"run of five",
         {H(R(5)), H(R(6)), H(R(7)), H(R(8)), H(R(9))},
         {{0, 5, 0, true, {29, 30, 31, 32, 33}}},
         35,
         {}},
        {"decreasing run stored ascending",
         {50, 49, 48, 47},
         {{0, 4, 0, false, {47, 48, 49, 50}}},
         40,
         {}},
        {"no extension after the ace", {10, 11, 12, 0}, {{0, 3, 0, true, {10, 11, 12}}}, 31, {}},
        {"ace is never below the two", {12, 0, 1}, {}, 0, {}},
        {"ace in the middle starts nothing", {11, 12, J}, {}, 0, {{12, J}}},
        {"joker inside a run",
         {S(R(7)), J, S(R(9))},
         {{0, 3, 0, true, {44, J, 46}}},
         24,
         {{44, J}}},
        {"joker inside a decreasing run",
         {S(R(9)), J, S(R(7))},
         {{0, 3, 0, false, {44, J, 46}}},
         24,
         {{46, J}}},
        {"two jokers read as a run", {J, J, S(R(7))}, {{0, 3, 0, true, {J, J, 44}}}, 18, {{J, J}}},
        {"jokers extend a run at its end",
         {H(R(5)), H(R(6)), J, J},
         {{0, 4, 0, true, {29, 30, J, J}}},
         26,
         {{30, J}}},
        {"group of four with a joker",
         {S(R(7)), H(R(7)), J, D(R(7))},
         {{0, 4, 1, true, {44, 31, J, 5}}},
         28,
         {{31, J}}},
        {"group of four", {44, 31, 5, 18}, {{0, 4, 1, true, {44, 31, 5, 18}}}, 28, {}},
        {"group needs distinct suits", {44, 31, 44}, {}, 0, {}},
        {"group of three when the fourth repeats a suit",
         {44, 31, 5, 44},
         {{0, 3, 1, true, {44, 31, 5}}},
         21,
         {}},
        {"run taken before a group",
         {C(R(3)), C(R(4)), C(R(5)), H(R(5)), D(R(5))},
         {{0, 3, 0, true, {14, 15, 16}}},
         12,
         {}},
        {"run stops after the ace",
         {8, 9, 10, 11, 12, 0},
         {{0, 5, 0, true, {8, 9, 10, 11, 12}}},
         51,
         {}},
        {"decreasing run stops after the two",
         {16, 15, 14, 13, 25},
         {{0, 4, 0, false, {13, 14, 15, 16}}},
         14,
         {}},
        {"a gap ends the run; the scan goes on",
         {1, 2, 3, 7, 8, 9},
         {{0, 3, 0, true, {1, 2, 3}}, {3, 3, 0, true, {7, 8, 9}}},
         41,
         {}},
        {"two cards: pairs only", {H(R(9)), H(R(9))}, {}, 0, {{33, 33}}},
        {"pair, joker left over", {H(R(9)), H(R(9)), J}, {}, 0, {{33, 33}}},
        {"series and pairs overlap",
         {S(R(7)), S(R(7)), S(R(8)), S(R(9))},
         {{1, 3, 0, true, {44, 45, 46}}},
         24,
         {{44, 44}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left in the static fields, so a case cannot pass or fail on
        // its neighbour's results.
        GamePlayHelper::resetForTests();
        std::vector<int> slots;
        readUpper(c.row, &slots);

        // The sizes are asserted before the loops index the lists; a mismatch ends the whole test,
        // so the remaining rows are not tried.
        ASSERT_EQ(GamePlayHelper::playerCardSets.size(), c.series.size());
        for (size_t s = 0; s < c.series.size(); ++s) {
            const Series& want = c.series[s];
            // The cardSets arrays and playerCardSets run in parallel: index s means the same
            // series in each of them.
            EXPECT_EQ(GamePlayHelper::cardSetsPos[s], want.pos);
            EXPECT_EQ(GamePlayHelper::cardSetsSize[s], want.size);
            EXPECT_EQ(GamePlayHelper::cardSetsType[s], want.type);
            EXPECT_EQ(GamePlayHelper::cardSetsIncreasing[s], want.increasing);
            const MiddleCardSet& set = GamePlayHelper::playerCardSets[s];
            // For the row 50 49 48 47 the stored codes are 47 48 49 50 while the slots stay 100
            // 101 102 103. Slot 100 holds card 50, so the two lists must not be matched index by
            // index for a decreasing run.
            EXPECT_EQ(set.cardNumbers, want.stored);
            EXPECT_EQ(set.setType, want.type);
            // Card objects stay in rack order, even for a decreasing run.
            const std::vector<int> objects(slots.begin() + want.pos,
                                           slots.begin() + want.pos + want.size);
            EXPECT_EQ(set.bigCardObjectList, objects);
        }
        // seriCount holds points and setCounter the number of series: 1 2 3 7 8 9 gives (3+4+5) +
        // (9+10+10) = 41 points and 2 series.
        EXPECT_EQ(GamePlayHelper::seriCount, c.points);
        EXPECT_EQ(GamePlayHelper::setCounter, static_cast<int>(c.series.size()));

        EXPECT_EQ(GamePlayHelper::pairCount, static_cast<int>(c.pairs.size()));
        ASSERT_EQ(GamePlayHelper::playerCardPairs.size(), c.pairs.size());
        // The pair slots are one flat list with two entries per pair, so pair p sits at 2p and
        // 2p+1.
        ASSERT_EQ(GamePlayHelper::playerCardPairsObjects.size(), 2 * c.pairs.size());
        for (size_t p = 0; p < c.pairs.size(); ++p) {
            const MiddleCardSet& pair = GamePlayHelper::playerCardPairs[p];
            EXPECT_EQ(pair.cardNumbers, c.pairs[p]);
            EXPECT_EQ(pair.setType, kSetPair);
            // Only the left card's position is kept, because a pair is always two neighbouring
            // cards. In 7♠ 7♠ 8♠ 9♠ the pair starts at 0 and the run at 1, sharing the second
            // card.
            const int first = GamePlayHelper::cardSPairPos[p];
            const std::vector<int> objects{slots[first], slots[first + 1]};
            EXPECT_EQ(pair.bigCardObjectList, objects);
            EXPECT_EQ(GamePlayHelper::playerCardPairsObjects[2 * p], objects[0]);
            EXPECT_EQ(GamePlayHelper::playerCardPairsObjects[2 * p + 1], objects[1]);
        }
    }
}

TEST(SeriesPoints, JokersCountAsTheCardTheyStandFor) {
    struct Case {
        CardList cards;
        int type;
        bool increasing;
        int points;
    };
    // A joker's value comes from its distance to a real card and the direction of the row: 9♠
    // followed by two jokers is 9+8+7 when decreasing. After code 12 the count simply goes on to
    // codes 13 and 14, worth 2 and 3, as this function does not stop at the ace; the row scan
    // does.
    const Case cases[] = {
        {{J, 45, 46}, kSetRun, true, 7 + 8 + 9},  // joker before the first real card
        {{46, J, J}, kSetRun, false, 9 + 8 + 7},  // row order of a decreasing run
        {{J, 31, 5}, kSetGroup, true, 21},        // the group's rank
        {{J, J, J}, kSetRun, true, 0},            // jokers alone add nothing
        {{12, J, J}, kSetRun, true, 11 + 2 + 3},  // past the ace: the next suit's codes
        {{9, 10, 11}, kSetRun, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cards));
        EXPECT_EQ(GamePlayHelper::sumSeriPoint(c.cards, c.type, c.increasing), c.points);
    }
}

TEST_F(MeldReading, TintsFollowTheSeriesOrdinalAcrossRows) {
    setHand(0, {1, 2, 3});
    // Upper: three series, middle: three, lower: two; the seventh and eighth keep their tint.
    const CardList upper{0, 1, 2, 44, 31, 5, 7, 20, 33};
    const CardList middle{48, 49, 50, 35, 36, 37, 30, 14};  // run, run, two loose cards
    const CardList lower{21, 22, 23, 51, 38, 25};           // run, group
    // Unlike readUpper this leaves setCounter alone, so numbering carries on from row to row. The
    // slots can all be 0 because no card object is checked here.
    auto read = [](const CardList& codes, Row row) {
        std::vector<int> slots(codes.size(), 0);
        std::vector<CardDisplay> display;
        EXPECT_TRUE(GamePlayHelper::splitCardList(codes, slots, row, &display));
        return display;
    };
    GamePlayHelper::setCounter = 0;
    const auto u = read(upper, Row::Upper);
    // A null display is accepted and the series still counts: it takes ordinal 3 and adds 5+6+7 =
    // 18 points, which is why the middle row's tints start at 4.
    GamePlayHelper::splitCardList({3, 4, 5}, {0, 0, 0}, Row::Middle, nullptr);  // one more series
    const auto m = read(middle, Row::Middle);
    const auto l = read(lower, Row::Lower);

    auto tints = [](const std::vector<CardDisplay>& d) {
        std::vector<int> t;
        // A card outside every series has its dye hidden and is shown here as -9, whatever its
        // tintIndex holds.
        for (const CardDisplay& c : d) t.push_back(c.dyeVisible ? c.tintIndex : -9);
        return t;
    };
    const int keep = CardDisplay::kKeepTint;
    EXPECT_EQ(tints(u), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(tints(m), (std::vector<int>{4, 4, 4, 5, 5, 5, -9, -9}));
    // Ordinals 0 to 5 have a tint of their own. The lower row's series are 6 and 7, so their dye
    // is visible but the tint is left as it was.
    EXPECT_EQ(tints(l), (std::vector<int>{keep, keep, keep, keep, keep, keep}));
    EXPECT_EQ(GamePlayHelper::setCounter, 8);
    EXPECT_EQ(GamePlayHelper::playerCardSets.size(), 8u);
    EXPECT_EQ(GamePlayHelper::rowType, Row::Lower);
    EXPECT_EQ(GamePlayHelper::seriCount, 9 + 21 + 27 + 18 + 30 + 30 + 30 + 33);

    // Reading the upper row again starts the accumulated results afresh.
    GamePlayHelper::setCounter = 0;
    // 7♠ 8♠ is too short for a series and the cards differ, so nothing new hides whether the old
    // results were dropped.
    read({44, 45}, Row::Upper);
    EXPECT_TRUE(GamePlayHelper::playerCardSets.empty());
    EXPECT_EQ(GamePlayHelper::seriCount, 0);
    EXPECT_EQ(GamePlayHelper::pairCount, 0);
}

TEST_F(MeldReading, PairsModeHidesTheDyeButStillCounts) {
    setHand(0, {1, 2, 3});
    GameCore::isClickedCiftButton = true;
    // One run and one pair, so both counters have something to show while the dye is off.
    const auto display = readUpper({29, 30, 31, 33, 33});
    for (const CardDisplay& d : display) EXPECT_FALSE(d.dyeVisible);
    EXPECT_EQ(GamePlayHelper::seriCount, 18);
    EXPECT_EQ(GamePlayHelper::setCounter, 1);
    EXPECT_EQ(GamePlayHelper::pairCount, 1);
}

TEST_F(MeldReading, AddOnIconMarksCardsATableMeldTakes) {
    GameCore::middleCardSetList.emplace_back(CardList{29, 30, 31}, kSetRun, true);  // 5♥ 6♥ 7♥
    const CardList row{32, J, 6, 28};  // 8♥ and 4♥ fit; the joker never shows it; 8♦ does not
    // The hand is set as well as the row, because the icon depends on how many cards the player
    // holds, not only on the meld.
    setHand(0, {32, J, 6, 28});
    auto icons = [](const std::vector<CardDisplay>& d) {
        std::vector<bool> v;
        for (const CardDisplay& c : d) v.push_back(c.addOnIcon);
        return v;
    };
    EXPECT_EQ(icons(readUpper(row)), (std::vector<bool>{true, false, false, true}));

    setHand(0, {32});  // a single card is kept for the final discard
    EXPECT_EQ(icons(readUpper({32})), (std::vector<bool>{false}));
}

TEST_F(MeldReading, NothingIsReadWhileTheRackIsLocked) {
    RecordingView view;
    view.canTouch = false;
    TableView::Set(&view);
    // 77 is a marker: if a refused read cleared or recomputed the points, it would be gone.
    GamePlayHelper::seriCount = 77;
    std::vector<CardDisplay> display;
    EXPECT_FALSE(GamePlayHelper::splitCardList({29, 30, 31}, {0, 1, 2}, Row::Upper, &display));
    EXPECT_TRUE(display.empty());
    EXPECT_EQ(GamePlayHelper::seriCount, 77);
    EXPECT_TRUE(GamePlayHelper::playerCardSets.empty());
}

}  // namespace
}  // namespace lumora::test
