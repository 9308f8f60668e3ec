#pragma once
#include <array>

#include "core/Card.h"

namespace lumora {

// Deck, hands and turn indices of the match. Static state only: one match per process.
class GameLogic {
  public:
    GameLogic() = delete;

    using Hand = std::array<int, kHandSlots>;

    // The closed deck in draw order; index 0 is drawn first.
    static inline std::array<int, kDeckSize> CardsInMainDeck{};
    // Index of the card drawn last; -1 before the first draw of a hand.
    static inline int card_index = 0;
    // The hands: row = player index (0 human, 1..3 bots); -1 = empty slot.
    static inline std::array<Hand, kPlayerCount> playerCards{};
    // Player who started the current hand.
    static inline int player_turn = 1;
    // Player on turn.
    static inline int in_game_player_turn = 1;

    // Deck to 0,0,1,1,...,52,52; card_index = -1; every hand slot empty.
    static void resetGameElements();
    // Uniform shuffle of the whole deck from lumora::Random (a seed replays it).
    static void shuffleCards();
    // Advances card_index and returns that deck slot. With the deck exhausted it
    // returns -1 and logs an error instead of reading past the deck.
    static int getCardFromMainDeck();
    // Cards left in the closed deck: 105 - card_index.
    static int getNumOfCardsInMainDeck();
    // Deals 14 cards to each player in blocks of 14 (player 0 first), then sorts.
    static void giveFirstCardsFromMainDeskToPlayers();
    // Sorts one hand descending by code: jokers first, empty slots last.
    static void sortTables(int playerType);
    // The 15 slots of one hand, empty slots included, in slot order.
    static CardList toCardList(int playerID);

    // Restores the load values above.
    static void resetForTests();
};

}  // namespace lumora
