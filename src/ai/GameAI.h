#pragma once
#include "core/Card.h"

namespace lumora {

// What the computer players know about cards. Static state only.
class GameAI {
public:
    GameAI() = delete;

    // ---- Card helpers as the bots see them (empty slots and the joker differ from
    // GamePlayHelper's) ----

    static int getSuit(int v);    // -1 for a negative code, else v / 13 (joker 4)
    static int getNumber(int v);  // -1 for a negative code or the joker, else v % 13
    static int gtv(int v);        // point value; the joker and an empty slot give 1

    // ---- Hand helpers on GameLogic.playerCards ----

    static int countTheCards(int playerID);   // non-empty slots
    static int countTheCards2(int playerID);  // same as countTheCards
    static bool isTileOnBot(int t_id, int playerID);
    // Empties the lowest-numbered slot that holds the code; nothing when none does.
    static void disableTile(int player, int t_id);
    static void disableValidPairsTiles(const MeldList& pairs, int player);
    static CardList copyBotTiles(const CardList& _cardList);     // sorted ascending
    static CardList copyPlayerTiles(const CardList& _cardList);  // unsorted copy

    // ---- Pairs ----

    // Neighbouring equal cards, or a card next to a joker, pair off from the left;
    // a card paired once is not used again.
    static MeldList getCiftPairs(const CardList& _bot_tiles);
    // Same, and appends each pair's first position to GamePlayHelper.cardSPairPos.
    static MeldList getCiftPairsPlayer(const CardList& _bot_tiles);

    // Penalty of the cards left in a hand: 25 per joker, gtv for the rest.
    static int getPunishmentPoint(int playerID);

    // Restores the load values of the static fields.
    static void resetForTests();
};

}  // namespace lumora
