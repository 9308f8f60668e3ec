/*
 * Copies out of the table what one seat gets to see: its own cards in full, the other hands and
 * the deck only as counts. fill() reuses an existing view, so a field added to SeatView must be
 * assigned there too, or it keeps its value from the previous fill.
 */
#include "rules/Table.h"

namespace lumora {

SeatView SeatView::of(const Table& table, int seat) {
    SeatView v;
    fill(v, table, seat);
    return v;
}

void SeatView::fill(SeatView& v, const Table& table, int seat) {
    // A bad seat would index playerCards out of range; resetting the whole view also drops
    // anything an earlier fill left in it.
    if (seat < 0 || seat >= kPlayerCount) {
        v = SeatView{};
        v.seat = seat;
        return;
    }
    v.seat = seat;
    v.hand = table.playerCards[seat];
    v.phase = table.phase;
    v.onTurn = table.phase != Phase::HandOver && table.in_game_player_turn == seat;
    // The table keeps one lastDrawn for whoever is on turn, so the other seats get kEmpty instead
    // of that player's card.
    v.lastDrawn = v.onTurn ? table.lastDrawn : kEmpty;
    v.takenDiscard = seat == kHumanPlayer ? table.takenDiscard : kEmpty;
    v.pairsChosen = seat == kHumanPlayer && table.isClickedCiftButton;
    // Only the pile and the melds in use: the lists' spare room is most of their size.
    v.droppedCards.assign(table.droppedCards);
    v.middleCardSetList.assign(table.middleCardSetList);
    for (int p = 0; p < kPlayerCount; ++p) v.handCounts[p] = table.countTheCards(p);
    v.deckCount = table.getNumOfCardsInMainDeck();
    v.GOSTERGE_CARD = table.GOSTERGE_CARD;
    v.minTotalOpen = table.minTotalOpen;
    v.minTotalOpenPair = table.minTotalOpenPair;
    v.isPairOpenned = table.isPairOpenned;
    v.isKatlamali = table.isKatlamali;
    v.playerData_didOpenned = table.playerData_didOpenned;
    v.playerData_isPair = table.playerData_isPair;
    v.numOfPlayedGame = table.numOfPlayedGame;
    v.finishNum = table.finishNum;
    v.playersTotalPoints = table.playersTotalPoints;
    v.player_turn = table.player_turn;
    v.in_game_player_turn = table.in_game_player_turn;
    v.tempMinTotalOpen = table.tempMinTotalOpen;
    v.playerPointDatas_positive = table.playerPointDatas_positive;
    v.playerPointDatas_negative = table.playerPointDatas_negative;
}

}  // namespace lumora
