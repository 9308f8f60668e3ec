#pragma once
// The table model of the moment, read from today's static rule state, and a few
// comparisons of table values. Shared by the bots' tests and benchmarks, which run
// today's self-play and ask the new computer players at each of its bot turns.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "rules/Table.h"

namespace lumora::testing {

// owners: the seat that laid each table meld (-1 where unknown).
inline Table tableFromStatics(const std::vector<int>& owners) {
    Table t;
    for (int i = 0; i < kDeckSize; ++i) {
        t.CardsInMainDeck[i] = static_cast<std::int8_t>(GameLogic::CardsInMainDeck[i]);
    }
    t.card_index = GameLogic::card_index;
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int s = 0; s < kHandSlots; ++s) {
            t.playerCards[p][s] = static_cast<std::int8_t>(GameLogic::playerCards[p][s]);
        }
    }
    t.GOSTERGE_CARD = GameCore::GOSTERGE_CARD;
    t.player_turn = GameLogic::player_turn;
    t.in_game_player_turn = GameLogic::in_game_player_turn;
    int onTurnCards = 0;
    for (int code : GameLogic::playerCards[t.in_game_player_turn]) onTurnCards += code != kEmpty;
    t.phase = GameCore::handEnd.ended     ? Phase::HandOver
              : onTurnCards >= kHandSlots ? Phase::MayDiscard
                                          : Phase::MayDraw;
    for (int code : GameCore::droppedCards)
        t.droppedCards.push_back(static_cast<std::int8_t>(code));
    for (std::size_t m = 0; m < GameCore::middleCardSetList.size(); ++m) {
        const MiddleCardSet& set = GameCore::middleCardSetList[m];
        TableMeld meld;
        for (int code : set.cardNumbers) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
        meld.setType = static_cast<std::int8_t>(set.setType);
        meld.owner = static_cast<std::int8_t>(m < owners.size() ? owners[m] : -1);
        t.middleCardSetList.push_back(meld);
    }
    t.minTotalOpen = GameCore::minTotalOpen;
    t.minTotalOpenPair = GameCore::minTotalOpenPair;
    t.isPairOpenned = GameCore::isPairOpenned;
    t.isKatlamali = GameCore::isKatlamali;
    t.IS_OPENNED_AND_FINISHED = GameCore::IS_OPENNED_AND_FINISHED;
    t.isClickedCiftButton = GameCore::isClickedCiftButton;
    t.playerData_didOpenned = GameCore::playerData_didOpenned;
    t.playerData_isPair = GameCore::playerData_isPair;
    for (int p = 0; p < kPlayerCount; ++p) {
        t.jokersOwed[p] = static_cast<std::int8_t>(GamePlayHelper::jokersOwed[p]);
    }
    t.tempMinTotalOpen = GameCore::tempMinTotalOpen;
    t.finishNum = GameCore::finishNum;
    t.numOfPlayedGame = GameCore::numOfPlayedGame;
    t.playersTotalPoints = GameCore::playersTotalPoints;
    t.playerPointDatas_positive = GameCore::playerPointDatas_positive;
    t.playerPointDatas_negative = GameCore::playerPointDatas_negative;
    t.handEnd = {GameCore::handEnd.ended, GameCore::handEnd.finisher, GameCore::handEnd.cardNum};
    return t;
}

// The draw as the rules make it: the next deck card into the first free slot of the
// seat on turn, which may then lay down and discard.
inline void drawOnTable(Table& t) {
    auto& hand = t.playerCards[t.in_game_player_turn];
    for (auto& slot : hand) {
        if (slot != kEmpty) continue;
        t.card_index += 1;
        slot = t.CardsInMainDeck[t.card_index];
        t.lastDrawn = slot;
        break;
    }
    t.phase = Phase::MayDiscard;
}

inline bool sameMeld(const TableMeld& a, const TableMeld& b) {
    return a.cardNumbers == b.cardNumbers && a.setType == b.setType && a.owner == b.owner;
}

template <std::size_t N>
bool sameMelds(const FixedList<TableMeld, N>& a, const FixedList<TableMeld, N>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameMeld(a[i], b[i])) return false;
    }
    return true;
}

inline bool sameMove(const Move& a, const Move& b) {
    return a.type == b.type && a.seat == b.seat && a.card == b.card && a.slot == b.slot &&
           a.meld == b.meld && a.end == b.end && a.pairs == b.pairs &&
           sameMelds(a.melds, b.melds) && a.slots == b.slots;
}

inline bool sameView(const SeatView& a, const SeatView& b) {
    return a.seat == b.seat && a.hand == b.hand && a.phase == b.phase && a.onTurn == b.onTurn &&
           a.lastDrawn == b.lastDrawn && a.droppedCards == b.droppedCards &&
           sameMelds(a.middleCardSetList, b.middleCardSetList) && a.handCounts == b.handCounts &&
           a.deckCount == b.deckCount && a.GOSTERGE_CARD == b.GOSTERGE_CARD &&
           a.minTotalOpen == b.minTotalOpen && a.minTotalOpenPair == b.minTotalOpenPair &&
           a.isPairOpenned == b.isPairOpenned && a.isKatlamali == b.isKatlamali &&
           a.playerData_didOpenned == b.playerData_didOpenned &&
           a.playerData_isPair == b.playerData_isPair && a.numOfPlayedGame == b.numOfPlayedGame &&
           a.finishNum == b.finishNum && a.playersTotalPoints == b.playersTotalPoints &&
           a.player_turn == b.player_turn && a.in_game_player_turn == b.in_game_player_turn &&
           a.tempMinTotalOpen == b.tempMinTotalOpen &&
           a.playerPointDatas_positive == b.playerPointDatas_positive &&
           a.playerPointDatas_negative == b.playerPointDatas_negative;
}

inline std::string moveText(const Move& m) {
    static const char* names[] = {"draw", "take", "return", "discard", "open", "add", "pairs-mode"};
    std::string s = std::to_string(m.seat) + ' ' + names[static_cast<int>(m.type)];
    if (m.card != kEmpty) s += ' ' + cardName(m.card);
    if (m.meld >= 0) s += " to " + std::to_string(m.meld);
    if (m.type == MoveType::Open) {
        s += m.pairs ? " pairs" : " series";
        for (const TableMeld& meld : m.melds) {
            s += " [";
            for (std::size_t i = 0; i < meld.cardNumbers.size(); ++i) {
                if (i) s += ' ';
                s += cardName(meld.cardNumbers[i]);
            }
            s += ']';
        }
    }
    return s;
}

}  // namespace lumora::testing
