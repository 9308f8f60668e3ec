// Meld detection in the human's rack: the series scan, points, tints, pairs and the
// add-on marks, row by row.
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "rules/Melds.h"
#include "rules/RackReading.h"

namespace lumora::testing {
namespace {

// Feeds rows of card codes to readRackRow and checks the series, points, pairs, tints and add-on
// marks that come back. A RackReading adds up over successive calls: readRow starts a new one for
// each row, while the tint test passes one reading through four rows because the tint depends on
// the running series count. What the player would see goes into a separate display list, which may
// be null without changing the counts. Bare codes and the suit helpers mean the same cards, so
// H(5) is 29, S(7) is 44 and D(7) is 5.
const FixedList<TableMeld, kMaxTableMelds> kNoMelds;

// Reads codes as one row, their rack slots numbered from 100 so they differ from every
// position in the row.
RackReading readRow(const CardList& row, std::vector<CardDisplay>* display = nullptr,
                    bool pairsMode = false,
                    const FixedList<TableMeld, kMaxTableMelds>& melds = kNoMelds, int held = 14) {
    std::vector<int> slots;
    for (size_t k = 0; k < row.size(); ++k) slots.push_back(100 + static_cast<int>(k));
    // A reading that starts empty makes setCounter, seriCount and pairCount describe this row
    // alone.
    RackReading reading;
    readRackRow(reading, row, slots, pairsMode, melds, held, display);
    return reading;
}

// Copies the slots into a vector so that they compare directly with the expected lists.
std::vector<int> slotsOf(const RackCandidate& c) {
    return std::vector<int>(c.slots.begin(), c.slots.end());
}

// The series scan and the pair scan do not consume each other's cards. In S(7) J S(9) all three
// cards form a run worth 24, and the first two are also reported as a pair.
TEST(MeldReading, SeriesScanPointsAndPairs) {
    struct Found {
        // pos and size mark a stretch of neighbouring cards in the row; the expected slots are
        // worked out from them.
        int pos, size, type;
        bool increasing;
        CardList stored;  // the meld as the table holds it (runs ascending)
    };
    struct ReadCase {
        const char* name;
        CardList row;
        std::vector<Found> series;
        // The sum over all series of the row. Pairs add nothing, so two nines alone give 0.
        int points;
        MeldList pairs;
        // The row position of the left card of each pair, in step with pairs.
        std::vector<int> pairPositions;
    };
    // Picture cards count 10 and the ace 11, so 10 to ace of one suit is 51. A joker counts as the
    // rank it fills: H(5) H(6) J J is 5 + 6 + 7 + 8 = 26. Pairs are taken from the left without
    // sharing a card, which leaves the second joker of that row unpaired.
    const ReadCase cases[] = {
        {"run of five",
         {H(5), H(6), H(7), H(8), H(9)},
         {{0, 5, kSetRun, true, {29, 30, 31, 32, 33}}},
         35,
         {},
         {}},
        {"decreasing run stored ascending",
         {50, 49, 48, 47},
         {{0, 4, kSetRun, false, {47, 48, 49, 50}}},
         40,
         {},
         {}},
        {"no extension after the ace",
         {10, 11, 12, 0},
         {{0, 3, kSetRun, true, {10, 11, 12}}},
         31,
         {},
         {}},
        {"ace is never below the two", {12, 0, 1}, {}, 0, {}, {}},
        {"ace in the middle starts nothing", {11, 12, J}, {}, 0, {{12, J}}, {1}},
        {"joker inside a run",
         {S(7), J, S(9)},
         {{0, 3, kSetRun, true, {44, J, 46}}},
         24,
         {{44, J}},
         {0}},
        {"joker inside a decreasing run",
         {S(9), J, S(7)},
         {{0, 3, kSetRun, false, {44, J, 46}}},
         24,
         {{46, J}},
         {0}},
        {"two jokers read as a run",
         {J, J, S(7)},
         {{0, 3, kSetRun, true, {J, J, 44}}},
         18,
         {{J, J}},
         {0}},
        {"jokers extend a run at its end",
         {H(5), H(6), J, J},
         {{0, 4, kSetRun, true, {29, 30, J, J}}},
         26,
         {{30, J}},
         {1}},
        {"group of four with a joker",
         {S(7), H(7), J, D(7)},
         {{0, 4, kSetGroup, true, {44, 31, J, 5}}},
         28,
         {{31, J}},
         {1}},
        {"group of four", {44, 31, 5, 18}, {{0, 4, kSetGroup, true, {44, 31, 5, 18}}}, 28, {}, {}},
        {"group needs distinct suits", {44, 31, 44}, {}, 0, {}, {}},
        {"group of three when the fourth repeats a suit",
         {44, 31, 5, 44},
         {{0, 3, kSetGroup, true, {44, 31, 5}}},
         21,
         {},
         {}},
        {"run taken before a group",
         {C(3), C(4), C(5), H(5), D(5)},
         {{0, 3, kSetRun, true, {14, 15, 16}}},
         12,
         {},
         {}},
        {"run stops after the ace",
         {8, 9, 10, 11, 12, 0},
         {{0, 5, kSetRun, true, {8, 9, 10, 11, 12}}},
         51,
         {},
         {}},
        {"decreasing run stops after the two",
         {16, 15, 14, 13, 25},
         {{0, 4, kSetRun, false, {13, 14, 15, 16}}},
         14,
         {},
         {}},
        {"a gap ends the run; the scan goes on",
         {1, 2, 3, 7, 8, 9},
         {{0, 3, kSetRun, true, {1, 2, 3}}, {3, 3, kSetRun, true, {7, 8, 9}}},
         41,
         {},
         {}},
        {"two cards: pairs only", {H(9), H(9)}, {}, 0, {{33, 33}}, {0}},
        {"pair, joker left over", {H(9), H(9), J}, {}, 0, {{33, 33}}, {0}},
        {"series and pairs overlap",
         {S(7), S(7), S(8), S(9)},
         {{1, 3, kSetRun, true, {44, 45, 46}}},
         24,
         {{44, 44}},
         {0}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RackReading r = readRow(c.row);
        // This has to stop the test on a mismatch, because the loop below indexes r.series by the
        // expected count.
        ASSERT_EQ(r.series.size(), c.series.size());
        for (size_t s = 0; s < c.series.size(); ++s) {
            const Found& want = c.series[s];
            const RackCandidate& got = r.series[s];
            EXPECT_EQ(cardsOf(got.meld), want.stored);
            EXPECT_EQ(got.meld.setType, want.type);
            // The slots stay in rack order, even for a decreasing run.
            std::vector<int> slots;
            // For the row 50 49 48 47 the meld holds 47 to 50 but the slots read 100 to 103. Slot
            // k therefore belongs to the k-th card in the rack, not to the k-th card of the stored
            // meld.
            for (int k = 0; k < want.size; ++k) slots.push_back(100 + want.pos + k);
            EXPECT_EQ(slotsOf(got), slots);
            // An empty description means that the meld is valid.
            EXPECT_EQ(melds::describeInvalidMeld(got.meld), "");
        }
        EXPECT_EQ(r.seriCount, c.points);
        EXPECT_EQ(r.setCounter, static_cast<int>(c.series.size()));
        EXPECT_EQ(r.pairCount, static_cast<int>(c.pairs.size()));
        ASSERT_EQ(r.pairs.size(), c.pairs.size());
        for (size_t p = 0; p < c.pairs.size(); ++p) {
            EXPECT_EQ(cardsOf(r.pairs[p].meld), c.pairs[p]);
            EXPECT_EQ(r.pairs[p].meld.setType, kSetPair);
            const int first = 100 + c.pairPositions[p];
            EXPECT_EQ(slotsOf(r.pairs[p]), (std::vector<int>{first, first + 1}));
        }
    }
}

// The value of a joker has to be worked out from a real card and its distance in the meld. In J J
// S(9) the jokers stand for 7 and 8, giving 24; in J D(13) D(14) the joker is a queen, giving 10 +
// 10 + 11. Without a real card there is no rank to count from.
TEST(SeriesPoints, JokersCountAsTheCardTheyStandFor) {
    struct Case {
        TableMeld meld;
        int points;
    };
    const Case cases[] = {
        {tableMeld(kSetRun, {J, S(8), S(9)}), 7 + 8 + 9},  // joker before the first real card
        {tableMeld(kSetRun, {J, J, S(9)}), 7 + 8 + 9},
        {tableMeld(kSetGroup, {J, H(7), D(7)}), 21},  // the group's rank
        {tableMeld(kSetRun, {J, J, J}), 0},           // jokers alone add nothing
        {tableMeld(kSetRun, {D(11), D(12), D(13)}), 30},
        {tableMeld(kSetRun, {J, D(13), D(14)}), 10 + 10 + 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(melds::meldText(c.meld));
        EXPECT_EQ(melds::sumSeriPoint(c.meld), c.points);
    }
}

// Writes -9 for a card whose dye is hidden, so one list shows both visibility and tint.
std::vector<int> tints(const std::vector<CardDisplay>& d) {
    std::vector<int> t;
    for (const CardDisplay& c : d) t.push_back(c.dyeVisible ? c.tintIndex : -9);
    return t;
}

// The tint of a series is its ordinal over the three rows; past the last tint the
// cards keep the one they had.
TEST(MeldReading, TintsFollowTheSeriesOrdinalAcrossRows) {
    const CardList upper{0, 1, 2, 44, 31, 5, 7, 20, 33};    // run, group, group
    const CardList middle{48, 49, 50, 35, 36, 37, 30, 14};  // run, run, two loose cards
    const CardList lower{21, 22, 23, 51, 38, 25};           // run, group
    RackReading reading;
    // The reading is captured by reference so that each call continues the series count of the one
    // before. The slots are all 0 because no check here looks at them.
    auto read = [&reading](const CardList& codes, bool show) {
        std::vector<CardDisplay> display;
        readRackRow(reading, codes, std::vector<int>(codes.size(), 0), false, kNoMelds, 14,
                    show ? &display : nullptr);
        return display;
    };
    const auto u = read(upper, true);
    // Even with a null display this run takes ordinal 3, so the middle row begins at tint 4 and
    // not 3.
    read({3, 4, 5}, false);  // one more series, not shown
    const auto m = read(middle, true);
    const auto l = read(lower, true);
    const int keep = CardDisplay::kKeepTint;
    EXPECT_EQ(tints(u), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(tints(m), (std::vector<int>{4, 4, 4, 5, 5, 5, -9, -9}));
    // These two series have ordinals 6 and 7, beyond tint 5, the last one handed out.
    EXPECT_EQ(tints(l), (std::vector<int>{keep, keep, keep, keep, keep, keep}));
    EXPECT_EQ(reading.setCounter, 8);
    EXPECT_EQ(reading.series.size(), 8u);
    // One term for each series in reading order, including 5 + 6 + 7 = 18 from the run that was
    // not shown.
    EXPECT_EQ(reading.seriCount, 9 + 21 + 27 + 18 + 30 + 30 + 30 + 33);
}

// Pairs mode changes only what is displayed: the hearts 5, 6, 7 still count 18 points and one
// series, and the two nines one pair.
TEST(MeldReading, PairsModeHidesTheDyeButStillCounts) {
    std::vector<CardDisplay> display;
    const RackReading r = readRow({29, 30, 31, 33, 33}, &display, true);
    ASSERT_EQ(display.size(), 5u);
    for (const CardDisplay& d : display) EXPECT_FALSE(d.dyeVisible);
    EXPECT_EQ(r.seriCount, 18);
    EXPECT_EQ(r.setCounter, 1);
    EXPECT_EQ(r.pairCount, 1);
}

TEST(MeldReading, AddOnIconMarksCardsATableMeldTakes) {
    FixedList<TableMeld, kMaxTableMelds> table;
    table.push_back(tableMeld(kSetRun, {H(5), H(6), H(7)}));
    // held is passed separately from the row because it is the card count of the whole hand, which
    // can be spread over several rows.
    auto icons = [&table](const CardList& row, int held) {
        std::vector<CardDisplay> display;
        readRow(row, &display, false, table, held);
        std::vector<bool> v;
        for (const CardDisplay& c : display) v.push_back(c.addOnIcon);
        return v;
    };
    // 8♥ and 4♥ fit; the joker never shows it; 8♦ does not.
    EXPECT_EQ(icons({H(8), J, D(8), H(4)}, 4), (std::vector<bool>{true, false, false, true}));
    // A single card is kept for the final discard.
    EXPECT_EQ(icons({H(8)}, 1), (std::vector<bool>{false}));
}

}  // namespace
}  // namespace lumora::testing
