/*
 * Works out what a finished hand and a finished match are worth. scoreHand() computes from plain
 * values alone, while scoreCurrentHand() gathers those values from the table, stores the result in
 * the hand's rows and the match totals, and traces it. Storing adds to what is already there, so
 * it must run once per hand: a second call would count the hand again.
 */
#include "rules/Scoring.h"

#include <algorithm>
#include <climits>

#include "rules/MoveTrace.h"
#include "rules/Table.h"

namespace lumora::scoring {

int saturated(long long points) {
    return static_cast<int>(std::clamp<long long>(points, INT_MIN, INT_MAX));
}

// Widening one operand makes the whole addition long long, so INT_MAX + 1 reaches the clamp intact
// and comes back as INT_MAX.
int addSaturated(int a, int b) {
    return saturated(static_cast<long long>(a) + b);
}

// The doublings compound: finishing with the joker, having opened with pairs in that same turn,
// gives 2 * 2 * 2 = 8.
int handMultiplier(int cardNum, bool finisherOpenedWithPairs, bool openedInFinishingTurn) {
    if (cardNum == kEmpty) return 1;
    int m = 1;
    if (cardNum == kJoker) m *= 2;
    if (finisherOpenedWithPairs) m *= 2;
    if (openedInFinishingTurn) m *= 2;
    return m;
}

HandScore scoreHand(int finisher, int cardNum, bool openedInFinishingTurn,
                    const std::array<PlayerHand, kPlayerCount>& players) {
    HandScore score;
    // The range check also guards the players[finisher] access below.
    const bool hasFinisher = finisher >= 0 && finisher < kPlayerCount && cardNum != kEmpty;
    score.multiplier = hasFinisher ? handMultiplier(cardNum, players[finisher].openedWithPairs,
                                                    openedInFinishingTurn)
                                   : 1;
    const int m = score.multiplier;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (hasFinisher && p == finisher) {
            score.negative[p] = kFinisherBonus * m;
        } else if (players[p].opened) {
            // At multiplier 2, 30 points left cost 60 after a series opening and 120 after pairs.
            // The product is widened before multiplying so that it reaches the clamp without
            // overflowing.
            const long long pay = static_cast<long long>(m) * players[p].cardsLeftPoints;
            score.positive[p] = saturated(players[p].openedWithPairs ? 2 * pay : pay);
        } else {
            score.positive[p] = kUnopenedPenalty * m;
        }
    }
    return score;
}

int scoreCurrentHand(Table& table, int finisher, int cardNum,
                     const std::array<int, kPlayerCount>& cardsLeftPoints) {
    std::array<PlayerHand, kPlayerCount> players;
    for (int p = 0; p < kPlayerCount; ++p) {
        players[p].opened = table.playerData_didOpenned[p];
        players[p].openedWithPairs = table.playerData_isPair[p];
        players[p].cardsLeftPoints = cardsLeftPoints[p];
    }
    const HandScore score =
        scoreHand(finisher, cardNum, table.IS_OPENNED_AND_FINISHED, players);
    const int h = table.numOfPlayedGame;
    // Outside the table of hands nothing is stored or traced, but the caller still gets the
    // multiplier.
    if (h < 1 || h > kMaxHandNumber) return score.multiplier;
    for (int p = 0; p < kPlayerCount; ++p) {
        // In-hand penalties (51 for an addable discard) are already in the row.
        int& row = table.playerPointDatas_positive[h][p];
        row = addSaturated(row, score.positive[p]);
        // The bonus row is written for everyone: the finisher's bonus, 0 for the rest.
        table.playerPointDatas_negative[h][p] = score.negative[p];
        // The row now holds earlier penalties as well, so they enter the total here: 51 already
        // there plus 60 for the hand adds 111.
        table.playersTotalPoints[p] =
            addSaturated(table.playersTotalPoints[p], addSaturated(score.negative[p], row));
    }
    std::array<int, kPlayerCount> positive{};
    std::array<int, kPlayerCount> negative{};
    for (int p = 0; p < kPlayerCount; ++p) {
        positive[p] = table.playerPointDatas_positive[h][p];
        negative[p] = table.playerPointDatas_negative[h][p];
    }
    movetrace::handEnd(h, finisher, cardNum, score.multiplier, positive, negative,
                       table.playersTotalPoints);
    return score.multiplier;
}

HandResult handResult(int finisher) {
    if (finisher < 0) return HandResult::Draw;
    return finisher == kHumanPlayer ? HandResult::Win : HandResult::Lose;
}

bool humanWinsMatch(const std::array<int, kPlayerCount>& totals) {
    return totals[kHumanPlayer] <= *std::min_element(totals.begin(), totals.end());
}

int player1Earned(int finishNum, int humanTotal, bool humanWon) {
    // Five hands and a total of 300 give (1000 - 300) / 5 = 140; a win makes it 420, and the
    // untripled 25 for the hands brings 445.
    long long e = (finishNum * 200LL - humanTotal) / 5;  // truncates towards zero
    if (e < 0) e = 0;
    if (humanWon) e *= 3;
    return static_cast<int>(std::clamp<long long>(e + finishNum * 5LL, 0, INT_MAX / 2));
}

}  // namespace lumora::scoring
