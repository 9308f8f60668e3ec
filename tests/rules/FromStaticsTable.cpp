/*
 * Builds a Table from a StaticsImage without touching the static classes. Most values are copied
 * straight across, with card codes narrowed to the Table's 8-bit storage. The phase is worked out
 * from the hand on turn, and the pairs flag also takes in the human seat's own pairs opening.
 */
#include "FromStatics.h"
#include "rules/Table.h"

namespace lumora::testing {

Table tableOf(const StaticsImage& s) {
    Table t;
    for (int i = 0; i < kDeckSize; ++i) t.CardsInMainDeck[i] = static_cast<std::int8_t>(s.deck[i]);
    t.card_index = s.card_index;
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int slot = 0; slot < kHandSlots; ++slot)
            t.playerCards[p][slot] = static_cast<std::int8_t>(s.hands[p][slot]);
        t.jokersOwed[p] = static_cast<std::int8_t>(s.jokersOwed[p]);
    }
    t.GOSTERGE_CARD = s.GOSTERGE_CARD;
    t.player_turn = s.player_turn;
    t.in_game_player_turn = s.in_game_player_turn;
    int onTurnHolds = 0;
    // A turn outside the seats would index past the hands; the count then stays 0, which reads as
    // MayDraw unless the hand has ended.
    if (s.in_game_player_turn >= 0 && s.in_game_player_turn < kPlayerCount) {
        for (int code : s.hands[s.in_game_player_turn]) onTurnHolds += code != kEmpty;
    }
    // The end of the hand is tested first, since a finished hand may still leave any number of
    // cards with the seat on turn. Otherwise 15 held cards give MayDiscard and 14 give MayDraw.
    t.phase = s.ended                     ? Phase::HandOver
              : onTurnHolds == kHandSlots ? Phase::MayDiscard
                                          : Phase::MayDraw;
    for (int code : s.dropped) t.droppedCards.push_back(static_cast<std::int8_t>(code));
    for (const StaticsImage::Meld& m : s.melds) {
        TableMeld meld;
        for (int code : m.cards) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
        meld.setType = static_cast<std::int8_t>(m.setType);
        // An unknown owner stays -1, which fits the signed 8-bit field.
        meld.owner = static_cast<std::int8_t>(m.owner);
        t.middleCardSetList.push_back(meld);
    }
    t.minTotalOpen = s.minTotalOpen;
    t.minTotalOpenPair = s.minTotalOpenPair;
    // The game's own pairs opening (the rack's, the bots') raises isPairOpenned;
    // self-play's stand-in for the human does not, so a hand where only seat 0 opened
    // with pairs reads as the game would have it.
    t.isPairOpenned = s.isPairOpenned || s.isPair[kHumanPlayer];
    t.isKatlamali = s.isKatlamali;
    t.IS_OPENNED_AND_FINISHED = s.IS_OPENNED_AND_FINISHED;
    t.isClickedCiftButton = s.isClickedCiftButton;
    t.playerData_didOpenned = s.didOpenned;
    t.playerData_isPair = s.isPair;
    t.tempMinTotalOpen = s.tempMinTotalOpen;
    t.finishNum = s.finishNum;
    t.numOfPlayedGame = s.numOfPlayedGame;
    t.playersTotalPoints = s.totals;
    t.playerPointDatas_positive = s.positive;
    t.playerPointDatas_negative = s.negative;
    // The order here must match the record's fields: ended, finisher, cardNum.
    t.handEnd = {s.ended, s.finisher, s.cardNum};
    return t;
}

}  // namespace lumora::testing
