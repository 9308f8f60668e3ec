#pragma once
#include <vector>

#include "ai/BotAnalysis.h"
#include "core/Card.h"
#include "core/MiddleCardSet.h"

namespace lumora {

// What one bot turn did (GameAI.lastTurn).
struct BotTurnReport {
    int player = -1;
    bool holdApplied = false;
    bool drew = false;
    bool tookDiscard = false;
    int drawnCard = kEmpty;
    bool deckEmpty = false;  // the hand ended at the draw
    bool openedSeries = false;
    bool openedPairs = false;
    int meldsLaid = 0;
    int cardsAdded = 0;
    int discard = kEmpty;
    bool penalised = false;
    bool finished = false;
    float turnDelay = 0.0f;
};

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

    // ---- Hand analysis ----

    // The colour groups and runs of three or more that an opening would lay, colour
    // groups first, and their set types (1 colour group, 0 run), parallel.
    static inline MeldList _pairs;
    static inline std::vector<int> _pairs_type;
    // The three rack rows computed by the arrangement mode (BotAI for player 0).
    static inline CardList _upperRow;
    static inline CardList _middleRow;
    static inline CardList _bottomRow;
    // The card chosen for the current or last bot discard; kept across turns and hands.
    static inline int TILE_WILL_THROW = -1;

    // Copies of the colour groups and then the runs that have more than two entries;
    // replaces _pairs_type to match. The caller stores the result into _pairs.
    static MeldList setPairs(const MeldList& color_pairs, const MeldList& valid_pairs);
    // Opening points of _pairs (a joker counts as the card it stands for).
    static int calculateSeriPlayerPoint();
    // Discard choice among candidates: the most valuable once the player has opened,
    // the least valuable before; the earliest on a tie. OK_tiles must not be empty.
    static int findThrowTile(const CardList& OK_tiles, int playerID);
    // Diagnostics: one log line per meld / the codes of one list, tab separated.
    static void DebugList(const MeldList& list);
    static void PrintList(const CardList& list);

    // ---- The turn ----

    // The whole turn of computer player 1..3: draw, jokers, opening, adding, discard,
    // all applied to the rule state at once; the table is told through TableView.
    // For player 0 it only arranges the given cards into _upperRow/_middleRow/_bottomRow.
    static void BotAI(const CardList& _cardList, int playerID, int cardOnCorner);

    // Lays a meld on the table: appends it to GameCore.middleCardSetList and asks the
    // view for its table cards. Returns the meld index. Used by bots and the human.
    static int cardSetsToMiddle(const MiddleCardSet& ms, int playerID, float delayTime);

    // Bots may take the top discard when it helps them (off by default: they draw from
    // the closed deck, as the game has always played).
    static inline bool takeDiscardEnabled = false;

    // What the last BotAI turn did, for self-play statistics and tests.
    using TurnReport = BotTurnReport;
    static inline TurnReport lastTurn{};
    // The working lists of the last BotAI call (turn or arrangement).
    static const BotAnalysis& lastAnalysis();

    // Restores the load values of the static fields.
    static void resetForTests();

private:
    // Restores the bot fields above (called by resetForTests).
    static void resetBotState();
};

}  // namespace lumora
