/*
 * Moves the rule state between the static game classes and a Table value, so that the same
 * position can be given to both kinds of computer player. tableFromStatics reads the statics,
 * staticsFromTable writes them, and drawOnTable makes the draw on a Table alone. RuleSnapshot
 * keeps a copy of static state that can be compared or put back before another run. The remaining
 * functions compare or describe moves, melds and views. The statics are global, so whatever is
 * written to them stays until something else replaces it.
 */
#pragma once
// The table model of the moment, read from today's static rule state, and a few
// comparisons of table values. Shared by the bots' tests and benchmarks, which run
// today's self-play and ask the new computer players at each of its bot turns.
#include <algorithm>
#include <array>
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
    // Fields not assigned below, such as lastDrawn, keep the value a new Table starts with.
    Table t;
    for (int i = 0; i < kDeckSize; ++i) {
        // The statics hold card codes as int and the Table as 8-bit values, hence the casts here
        // and for hands, discards and melds.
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
    // Uses the turn as an index without a range check, so in_game_player_turn must be a valid seat
    // when this is called.
    for (int code : GameLogic::playerCards[t.in_game_player_turn]) onTurnCards += code != kEmpty;
    // The phase is inferred from the card count, so read the statics at the start of a turn: a
    // full hand means the draw is done or not needed. A seat that has drawn and already laid three
    // cards holds 12 and would read as MayDraw.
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
        // A list shorter than the melds is allowed: with two owners and three melds, the third
        // gets -1.
        meld.owner = static_cast<std::int8_t>(m < owners.size() ? owners[m] : -1);
        t.middleCardSetList.push_back(meld);
    }
    t.minTotalOpen = GameCore::minTotalOpen;
    t.minTotalOpenPair = GameCore::minTotalOpenPair;
    // Taken as it stands, whereas tableOf also raises it when the human seat has opened with
    // pairs.
    t.isPairOpenned = GameCore::isPairOpenned;
    t.isKatlamali = GameCore::isKatlamali;
    t.IS_OPENNED_AND_FINISHED = GameCore::IS_OPENNED_AND_FINISHED;
    t.isClickedCiftButton = GameCore::isClickedCiftButton;
    t.playerData_didOpenned = GameCore::playerData_didOpenned;
    t.playerData_isPair = GameCore::playerData_isPair;
    for (int p = 0; p < kPlayerCount; ++p) {
        // The counts live in GamePlayHelper, apart from the other per-player values, and are
        // narrowed one by one.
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

// The table into today's static rule state: the side-by-side tests run today's bots
// on the positions the self-play driver reaches.
inline void staticsFromTable(const Table& t) {
    // The element types differ, so the arrays can't be assigned whole; std::copy widens the codes
    // one at a time.
    std::copy(t.CardsInMainDeck.begin(), t.CardsInMainDeck.end(),
              GameLogic::CardsInMainDeck.begin());
    GameLogic::card_index = t.card_index;
    for (int p = 0; p < kPlayerCount; ++p) {
        std::copy(t.playerCards[p].begin(), t.playerCards[p].end(),
                  GameLogic::playerCards[p].begin());
    }
    GameLogic::player_turn = t.player_turn;
    GameLogic::in_game_player_turn = t.in_game_player_turn;
    GameCore::GOSTERGE_CARD = t.GOSTERGE_CARD;
    // assign replaces the old pile, so no discards from the previous position remain.
    GameCore::droppedCards.assign(t.droppedCards.begin(), t.droppedCards.end());
    // The melds are appended one by one below, so the old ones must go first.
    GameCore::middleCardSetList.clear();
    for (const TableMeld& meld : t.middleCardSetList) {
        // Only the cards and the set type come from the Table's meld. The owner is not passed on,
        // so a caller that later uses tableFromStatics has to supply the owners itself. The
        // Table's phase and lastDrawn are not written either; tableFromStatics works the phase out
        // afresh from the hand.
        GameCore::middleCardSetList.emplace_back(
            CardList(meld.cardNumbers.begin(), meld.cardNumbers.end()), meld.setType, true);
    }
    GameCore::minTotalOpen = t.minTotalOpen;
    GameCore::minTotalOpenPair = t.minTotalOpenPair;
    GameCore::isPairOpenned = t.isPairOpenned;
    GameCore::isKatlamali = t.isKatlamali;
    GameCore::IS_OPENNED_AND_FINISHED = t.IS_OPENNED_AND_FINISHED;
    GameCore::isClickedCiftButton = t.isClickedCiftButton;
    GameCore::playerData_didOpenned = t.playerData_didOpenned;
    GameCore::playerData_isPair = t.playerData_isPair;
    for (int p = 0; p < kPlayerCount; ++p) GamePlayHelper::jokersOwed[p] = t.jokersOwed[p];
    GameCore::tempMinTotalOpen = t.tempMinTotalOpen;
    GameCore::finishNum = t.finishNum;
    GameCore::numOfPlayedGame = t.numOfPlayedGame;
    GameCore::playersTotalPoints = t.playersTotalPoints;
    GameCore::playerPointDatas_positive = t.playerPointDatas_positive;
    GameCore::playerPointDatas_negative = t.playerPointDatas_negative;
    GameCore::handEnd = t.handEnd;
}

// Today's complete static rule state of a hand, to compare what two turns left.
struct RuleSnapshot {
    // A field added here must also be added to both capture and restore, or it will keep its
    // default in the snapshot or fail to return to the statics.
    std::array<int, kDeckSize> deck{};
    int card_index = 0;
    std::array<std::array<int, kHandSlots>, kPlayerCount> hands{};
    int in_game_player_turn = 0;
    int player_turn = 0;
    int numOfPlayedGame = 0;
    int minTotalOpen = 0;
    int minTotalOpenPair = 0;
    int GOSTERGE_CARD = 0;
    bool isPairOpenned = false;
    bool isKatlamali = false;
    bool IS_OPENNED_AND_FINISHED = false;
    std::array<bool, kPlayerCount> didOpenned{};
    std::array<bool, kPlayerCount> isPair{};
    // Holds its own copies of the melds, so cards added on the table later do not change the
    // snapshot.
    std::vector<MiddleCardSet> melds;
    GameCore::PointTable positive{};
    GameCore::PointTable negative{};
    std::array<int, kPlayerCount> totals{};
    std::vector<int> dropped;
    GameCore::HandEnd handEnd;

    // Reads the statics without changing them, so it can be taken before a turn to rewind and
    // after it to compare.
    static RuleSnapshot capture() {
        RuleSnapshot s;
        s.deck = GameLogic::CardsInMainDeck;
        s.card_index = GameLogic::card_index;
        s.hands = GameLogic::playerCards;
        s.in_game_player_turn = GameLogic::in_game_player_turn;
        s.player_turn = GameLogic::player_turn;
        s.numOfPlayedGame = GameCore::numOfPlayedGame;
        s.minTotalOpen = GameCore::minTotalOpen;
        s.minTotalOpenPair = GameCore::minTotalOpenPair;
        s.GOSTERGE_CARD = GameCore::GOSTERGE_CARD;
        s.isPairOpenned = GameCore::isPairOpenned;
        s.isKatlamali = GameCore::isKatlamali;
        s.IS_OPENNED_AND_FINISHED = GameCore::IS_OPENNED_AND_FINISHED;
        s.didOpenned = GameCore::playerData_didOpenned;
        s.isPair = GameCore::playerData_isPair;
        s.melds = GameCore::middleCardSetList;
        s.positive = GameCore::playerPointDatas_positive;
        s.negative = GameCore::playerPointDatas_negative;
        s.totals = GameCore::playersTotalPoints;
        s.dropped = GameCore::droppedCards;
        s.handEnd = GameCore::handEnd;
        return s;
    }
    // Leaves the snapshot unchanged, so one snapshot can start several runs: capture, let one
    // player move, capture the result, restore, then let the other move.
    void restore() const {
        GameLogic::CardsInMainDeck = deck;
        GameLogic::card_index = card_index;
        GameLogic::playerCards = hands;
        GameLogic::in_game_player_turn = in_game_player_turn;
        GameLogic::player_turn = player_turn;
        GameCore::numOfPlayedGame = numOfPlayedGame;
        GameCore::minTotalOpen = minTotalOpen;
        GameCore::minTotalOpenPair = minTotalOpenPair;
        GameCore::GOSTERGE_CARD = GOSTERGE_CARD;
        GameCore::isPairOpenned = isPairOpenned;
        GameCore::isKatlamali = isKatlamali;
        GameCore::IS_OPENNED_AND_FINISHED = IS_OPENNED_AND_FINISHED;
        GameCore::playerData_didOpenned = didOpenned;
        GameCore::playerData_isPair = isPair;
        GameCore::middleCardSetList = melds;
        GameCore::playerPointDatas_positive = positive;
        GameCore::playerPointDatas_negative = negative;
        GameCore::playersTotalPoints = totals;
        GameCore::droppedCards = dropped;
        GameCore::handEnd = handEnd;
    }
};

// The draw as the rules make it: the next deck card into the first free slot of the
// seat on turn, which may then lay down and discard.
inline void drawOnTable(Table& t) {
    // A reference, so the card lands in the Table's own hand.
    auto& hand = t.playerCards[t.in_game_player_turn];
    for (auto& slot : hand) {
        if (slot != kEmpty) continue;
        // card_index points at the card last taken, so it moves on before the read: at 29, the
        // draw takes deck entry 30 and leaves the index at 30. Nothing here checks for the end of
        // the deck, so the caller must know that a card is left.
        t.card_index += 1;
        slot = t.CardsInMainDeck[t.card_index];
        // Records the code that was drawn, not the slot it went to.
        t.lastDrawn = slot;
        // Stops after one card; without this, the loop would fill every free slot from the deck.
        break;
    }
    // Set even when the hand had no free slot, in which case no card is drawn and card_index and
    // lastDrawn keep their values.
    t.phase = Phase::MayDiscard;
}

// The owner counts too, so equal cards laid by different seats are different melds.
inline bool sameMeld(const TableMeld& a, const TableMeld& b) {
    return a.cardNumbers == b.cardNumbers && a.setType == b.setType && a.owner == b.owner;
}

// Compares by position: the same two melds in swapped order are unequal. The size test comes first
// so that the loop never reads past the shorter list.
template <std::size_t N>
bool sameMelds(const FixedList<TableMeld, N>& a, const FixedList<TableMeld, N>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameMeld(a[i], b[i])) return false;
    }
    return true;
}

// Compares all these fields whatever the move's type, so a draw with a differing meld index counts
// as another move.
inline bool sameMove(const Move& a, const Move& b) {
    return a.type == b.type && a.seat == b.seat && a.card == b.card && a.slot == b.slot &&
           a.meld == b.meld && a.end == b.end && a.pairs == b.pairs &&
           sameMelds(a.melds, b.melds) && a.slots == b.slots;
}

// Covers the scores and match settings as well as the cards, so two views of the same hand differ
// if just a total differs.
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
    // The entries stand in the order of MoveType's values, which index them; a new move type needs
    // its word at the same place.
    static const char* names[] = {"draw", "take", "return", "discard", "open", "add", "pairs-mode"};
    std::string s = std::to_string(m.seat) + ' ' + names[static_cast<int>(m.type)];
    // Card and meld appear only when set. Meld 0 is a real index and prints as "to 0", while -1
    // prints nothing.
    if (m.card != kEmpty) s += ' ' + cardName(m.card);
    if (m.meld >= 0) s += " to " + std::to_string(m.meld);
    if (m.type == MoveType::Open) {
        s += m.pairs ? " pairs" : " series";
        for (const TableMeld& meld : m.melds) {
            s += " [";
            // Puts spaces between cards but not before the first, so a series opening by seat 1
            // reads "1 open series" followed by one bracketed group for each meld.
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
