#pragma once
#include <array>

#include "rules/Card.h"

namespace lumora {

struct Table;

// The hand-end arithmetic: the multiplier, the per-hand tables and totals, the
// result of a hand and of a match, and the points (coins) the human earns. The
// scene's FinishGame calls these and presents what they return.
namespace scoring {

inline constexpr int kFinisherBonus = -100;   // times the multiplier
inline constexpr int kUnopenedPenalty = 100;  // times the multiplier

enum class HandResult { Win, Lose, Draw };

// Point sums stop at the ends of int instead of wrapping round: a stored total near
// the maximum plus a match's points stays at the maximum, never turning negative.
int addSaturated(int a, int b);
int saturated(long long points);

// 1 without a finisher (cardNum -1); otherwise doubled for finishing with the joker,
// again when the finisher opened with pairs, again when it opened in this very turn.
int handMultiplier(int cardNum, bool finisherOpenedWithPairs, bool openedInFinishingTurn);

// What one player's row of the hand adds up to.
struct PlayerHand {
    bool opened = false;
    bool openedWithPairs = false;
    int cardsLeftPoints = 0;  // Table::getPunishmentPoint of the hand
};

struct HandScore {
    int multiplier = 1;
    std::array<int, kPlayerCount> positive{};  // added to the hand's penalty row
    std::array<int, kPlayerCount> negative{};  // the finisher's bonus, 0 for the others
};

// Pure scoring of one hand. finisher is a player index or -1; openedInFinishingTurn is
// the table's IS_OPENNED_AND_FINISHED at the hand end.
HandScore scoreHand(int finisher, int cardNum, bool openedInFinishingTurn,
                    const std::array<PlayerHand, kPlayerCount>& players);

// Scores the table's current hand (numOfPlayedGame) from its match state: fills both
// per-hand rows and adds them to playersTotalPoints. cardsLeftPoints: each hand's
// getPunishmentPoint. Returns the multiplier.
int scoreCurrentHand(Table& table, int finisher, int cardNum,
                     const std::array<int, kPlayerCount>& cardsLeftPoints);

// Result shown for a hand that is not the last one.
HandResult handResult(int finisher);

// The human wins the match with the lowest total; a tie for lowest counts as a win.
bool humanWinsMatch(const std::array<int, kPlayerCount>& totals);

// Coins of a finished match: (hands * 200 - human total) / 5, truncated, never
// negative, tripled for a win, plus 5 per hand (GameManager.player1_earned). At most
// half the int range, as the X2 offer pays and shows twice this.
int player1Earned(int finishNum, int humanTotal, bool humanWon);

}  // namespace scoring

}  // namespace lumora
