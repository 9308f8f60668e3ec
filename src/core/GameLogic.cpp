#include "core/GameLogic.h"

#include <utility>

#include "base/Random.h"
#include "log/Log.h"

namespace lumora {

namespace {

bool validPlayer(int playerID) {
    return playerID >= 0 && playerID < kPlayerCount;
}

}  // namespace

void GameLogic::resetGameElements() {
    for (int i = 0; i < kDeckSize; ++i) CardsInMainDeck[i] = i / kCopiesPerCode;
    card_index = -1;
    for (Hand& hand : playerCards) hand.fill(kEmpty);
}

void GameLogic::shuffleCards() {
    // Fisher-Yates: slot k takes a card drawn from the slots not yet fixed, so every
    // order of the deck is equally likely. (Swapping each slot with one drawn from the
    // whole deck favours some orders.)
    for (int k = 0; k < kDeckSize - 1; ++k) {
        const int r = Random::Range(k, kDeckSize);
        std::swap(CardsInMainDeck[k], CardsInMainDeck[r]);
    }
}

int GameLogic::getCardFromMainDeck() {
    if (card_index + 1 >= kDeckSize) {
        log::error("Draw from an empty deck refused");
        return kEmpty;
    }
    ++card_index;
    return CardsInMainDeck[card_index];
}

int GameLogic::getNumOfCardsInMainDeck() {
    return kDeckSize - 1 - card_index;
}

void GameLogic::giveFirstCardsFromMainDeskToPlayers() {
    // Blocks of 14: the human first, then players 1, 2, 3.
    for (int i = 0; i < kPlayerCount * kDealtCards; ++i) {
        playerCards[i / kDealtCards][i % kDealtCards] = getCardFromMainDeck();
    }
    for (int p = 0; p < kPlayerCount; ++p) sortTables(p);
}

void GameLogic::sortTables(int playerType) {
    if (!validPlayer(playerType)) return;
    Hand& hand = playerCards[playerType];
    for (int pass = 0; pass < kHandSlots; ++pass) {
        for (int j = 1; j < kHandSlots; ++j) {
            if (hand[j - 1] < hand[j]) std::swap(hand[j - 1], hand[j]);
        }
    }
}

CardList GameLogic::toCardList(int playerID) {
    if (!validPlayer(playerID)) return CardList(kHandSlots, kEmpty);
    const Hand& hand = playerCards[playerID];
    return CardList(hand.begin(), hand.end());
}

void GameLogic::resetForTests() {
    CardsInMainDeck.fill(0);
    card_index = 0;
    for (Hand& hand : playerCards) hand.fill(0);
    player_turn = 1;
    in_game_player_turn = 1;
}

}  // namespace lumora
