// The hand end on the table: the rows of the hand, the penalties already in them, the
// totals over the hands of a match, and sums at the ends of int.
#include <gtest/gtest.h>

#include <limits>

#include "RulesTestSupport.h"

namespace lumora::testing {
namespace {

// Hand `hand` in progress, every hand empty, the seat on turn in the given phase with
// the deck holding `deckLeft` cards.
Table inHand(int hand, int seat, Phase phase, int deckLeft = 40) {
    Table t;
    t.finishNum = 7;
    t.numOfPlayedGame = hand;
    for (auto& h : t.playerCards) h.fill(kEmpty);
    t.card_index = kDeckSize - 1 - deckLeft;
    t.player_turn = t.in_game_player_turn = seat;
    t.phase = phase;
    return t;
}

void give(Table& t, int seat, std::initializer_list<int> cards) {
    t.playerCards[seat].fill(kEmpty);
    int slot = 0;
    for (int code : cards) t.playerCards[seat][slot++] = static_cast<std::int8_t>(code);
}

// The totals are the sums of the rows of the hands scored so far.
bool totalsAddUp(const Table& t, int handsScored) {
    for (int p = 0; p < kPlayerCount; ++p) {
        long long sum = 0;
        for (int h = 1; h <= handsScored; ++h)
            sum += t.playerPointDatas_positive[h][p] + t.playerPointDatas_negative[h][p];
        if (sum != t.playersTotalPoints[p]) return false;
    }
    return true;
}

TEST(HandScoring, InHandPenaltiesStayAndTotalsAccumulateOverHands) {
    Table t = inHand(1, 0, Phase::MayDiscard);
    t.playerData_didOpenned = {true, true, false, true};
    t.playerData_isPair = {false, true, false, false};
    give(t, 0, {C(9)});
    give(t, 1, {D(14)});                     // ace: 11, doubled for pairs
    give(t, 3, {J, D(5)});                   // 25 + 5
    give(t, 2, {S(9), S(10)});               // not opened: 100 whatever it holds
    t.playerPointDatas_positive[1][0] = 51;  // the finisher discarded an addable card
    Events events;
    ASSERT_TRUE(t.apply(makeMove(MoveType::Discard, 0, C(9)), &events).ok);
    ASSERT_EQ(events.back().type, EventType::HandOver);
    EXPECT_EQ(events.back().amount, 1);
    EXPECT_EQ(t.playersTotalPoints, (std::array<int, 4>{-49, 22, 100, 30}));
    EXPECT_EQ(t.playerPointDatas_negative[1], (std::array<int, 4>{-100, 0, 0, 0}));
    EXPECT_TRUE(totalsAddUp(t, 1));

    // Second hand: nobody finishes (the deck runs out), nobody opened.
    const auto totals = t.playersTotalPoints;
    const auto rows = t.playerPointDatas_positive;
    Table u = inHand(2, 2, Phase::MayDraw, 0);
    u.playersTotalPoints = totals;
    u.playerPointDatas_positive = rows;
    u.playerPointDatas_negative = t.playerPointDatas_negative;
    give(u, 1, {D(14)});
    ASSERT_TRUE(u.apply(makeMove(MoveType::DrawFromDeck, 2)).ok);
    EXPECT_EQ(u.handEnd, (HandEndRecord{true, -1, -1}));
    EXPECT_EQ(u.playersTotalPoints, (std::array<int, 4>{51, 122, 200, 130}));
    EXPECT_TRUE(totalsAddUp(u, 2));
}

TEST(HandScoring, RowsAndTotalsAtTheEndsOfIntStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    Table t = inHand(1, 0, Phase::MayDiscard);
    t.playerData_didOpenned = {true, true, false, true};
    give(t, 0, {C(9)});
    give(t, 1, {D(14)});                           // 11 left on the rack
    t.playerPointDatas_positive[1][1] = kMax - 5;  // penalties up to the brim
    ASSERT_TRUE(t.apply(makeMove(MoveType::Discard, 0, C(9))).ok);
    EXPECT_EQ(t.playerPointDatas_positive[1][1], kMax);
    EXPECT_EQ(t.playersTotalPoints[1], kMax);

    // Another hand on top of a full total.
    Table u = inHand(2, 3, Phase::MayDraw, 0);
    u.playersTotalPoints = t.playersTotalPoints;
    ASSERT_TRUE(u.apply(makeMove(MoveType::DrawFromDeck, 3)).ok);
    EXPECT_EQ(u.playersTotalPoints[1], kMax);

    // A finisher's bonus under a total at the other end.
    Table v = inHand(3, 3, Phase::MayDiscard);
    v.playerData_didOpenned[3] = true;
    give(v, 3, {C(9)});
    v.playersTotalPoints[3] = kMin + 50;
    ASSERT_TRUE(v.apply(makeMove(MoveType::Discard, 3, C(9))).ok);
    EXPECT_EQ(v.playersTotalPoints[3], kMin);
}

}  // namespace
}  // namespace lumora::testing
