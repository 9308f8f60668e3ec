// Hand-end arithmetic: multiplier, per-hand rows, match result and coins (the table
// applies them at the hand end: tests/rules/hand_scoring_test.cpp).
#include "rules/Scoring.h"

#include <gtest/gtest.h>

#include <limits>

namespace lumora {
namespace {

using scoring::PlayerHand;

// Checks the scoring functions on fixed tables of inputs and results, from one hand up to the
// coins of a match. handMultiplier gives the factor that scoreHand applies to the points charged
// and to the finisher's bonus; addSaturated adds without leaving the range of int. humanWinsMatch
// judges the four totals, and its answer goes into player1Earned. Seat 0 is the human and -1
// stands for a hand that nobody finished.
TEST(HandMultiplier, DoublesForJokerPairsAndOpeningInTheFinishingTurn) {
    struct Row {
        int cardNum;
        bool pairs, openedNow;
        int expected;
    };
    const std::vector<Row> rows = {
        {kEmpty, true, true, 1},  // nobody finished
        {7, false, false, 1},    {kJoker, false, false, 2}, {7, true, false, 2},
        {7, false, true, 2},     {kJoker, true, false, 4},  {kJoker, true, true, 8},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(scoring::handMultiplier(r.cardNum, r.pairs, r.openedNow), r.expected)
            << r.cardNum << " " << r.pairs << " " << r.openedNow;
    }
}

// A player who has not opened is charged a flat 100 in place of the cards held, and one who opened
// with pairs is charged double. With the joker, pairs and an opening in the same turn the factor
// is 8, so 30 points become 240, or 480 for the pairs opener, and the bonus becomes -800.
TEST(ScoreHand, RowsForEachKindOfHandEnd) {
    struct Row {
        const char* what;
        int finisher, cardNum;
        bool openedNow;
        std::array<PlayerHand, kPlayerCount> players;
        std::array<int, kPlayerCount> positive, negative;
    };
    // With nobody finishing the factor stays 1 even though openedNow is true, and there is no
    // bonus. In the last row 2^28 * 8 * 2 is 2^32 and stops at the largest int, while 8 * (2^28 -
    // 1) still fits and must stay exact.
    const std::vector<Row> rows = {
        {"human finishes with an ordinary card",
         0,
         20,
         false,
         {{{true, false, 0}, {true, false, 30}, {false, false, 45}, {true, false, 12}}},
         {0, 30, 100, 12},
         {-100, 0, 0, 0}},
        {"bot finishes with the joker after a pairs opening in the same turn",
         2,
         kJoker,
         true,
         {{{true, false, 30}, {true, true, 30}, {true, true, 0}, {false, false, 60}}},
         {240, 480, 0, 800},
         {0, 0, -800, 0}},
        {"the deck runs out",
         -1,
         kEmpty,
         true,
         {{{true, false, 30}, {true, true, 30}, {false, false, 20}, {false, true, 5}}},
         {30, 60, 100, 100},
         {0, 0, 0, 0}},
        {"points left beyond what an int holds, eightfold and doubled for pairs",
         0,
         kJoker,
         true,
         {{{true, true, 0}, {true, true, 1 << 28}, {true, false, (1 << 28) - 1}, {true, false, 1}}},
         {0, std::numeric_limits<int>::max(), 8 * ((1 << 28) - 1), 8},
         {-800, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        const scoring::HandScore s =
            scoring::scoreHand(r.finisher, r.cardNum, r.openedNow, r.players);
        EXPECT_EQ(s.positive, r.positive) << r.what;
        EXPECT_EQ(s.negative, r.negative) << r.what;
    }
}

// Sums at the ends of int stop there: a total never wraps round to the other sign.
TEST(PointSums, SaturateAtTheEndsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Row {
        int a, b, sum;
    };
    // Each end is tested at the exact limit and one step past it: 40 more reaches the maximum
    // exactly, 41 more is cut back to it. The two extremes together give -1 and need no cutting.
    const std::vector<Row> rows = {
        {100, 40, 140},     {kMax - 40, 40, kMax},    {kMax - 40, 41, kMax},
        {kMax, kMax, kMax}, {kMin + 100, -100, kMin}, {kMin + 100, -101, kMin},
        {kMax, kMin, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(scoring::addSaturated(r.a, r.b), r.sum) << r.a << " + " << r.b;
}

TEST(HandResult, WinLoseOrDraw) {
    EXPECT_EQ(scoring::handResult(0), scoring::HandResult::Win);
    EXPECT_EQ(scoring::handResult(2), scoring::HandResult::Lose);
    EXPECT_EQ(scoring::handResult(-1), scoring::HandResult::Draw);
}

// The coins follow from (200 * finishNum - total) / 5, not below 0, tripled for a win, plus 5 for
// each hand of the match. A total of 120 after three hands gives (600 - 120) / 5 = 96.
TEST(MatchEnd, WinnerAndCoins) {
    struct Row {
        int finishNum;
        std::array<int, kPlayerCount> totals;
        bool humanWins;
        int earned;
    };
    // The last row would come to more than a billion coins, so it is held at half the largest int.
    const std::vector<Row> rows = {
        {3, {120, 120, 300, 180}, true, 303},   // tie for lowest is a win: 96 * 3 + 15
        {3, {121, 120, 300, 180}, false, 110},  // 479 / 5 = 95, + 15
        {1, {400, 0, 0, 0}, false, 5},          // negative share counts 0
        {1, {203, 300, 300, 300}, true, 5},     // -3 / 5 truncates to 0
        {7, {-300, 100, 50, 0}, true, 1055},    // (1400 + 300) / 5 = 340, * 3, + 35
        // Totals at the ends of int: no wrap-round, and twice the coins (the X2
        // offer) still fit.
        {1, {std::numeric_limits<int>::max(), 0, 0, 0}, false, 5},
        {7, {std::numeric_limits<int>::min(), 0, 0, 0}, true, std::numeric_limits<int>::max() / 2},
    };
    for (const Row& r : rows) {
        const bool won = scoring::humanWinsMatch(r.totals);
        EXPECT_EQ(won, r.humanWins) << r.totals[0];
        EXPECT_EQ(scoring::player1Earned(r.finishNum, r.totals[0], won), r.earned) << r.totals[0];
    }
}

}  // namespace
}  // namespace lumora
