#pragma once
#include <array>
#include <vector>

#include "core/Card.h"
#include "core/MiddleCardSet.h"
#include "rules/CardDisplay.h"

namespace lumora {

// Meld bookkeeping: card comparisons, reading the rack into series and pairs, and
// adding cards and jokers to the melds on the table. Static state only.
class GamePlayHelper {
public:
    GamePlayHelper() = delete;

    enum class RowType { Upper = 0, Middle = 1, Lower = 2 };

    // ---- Card values (the joker counts as a wildcard in every comparison) ----

    static int getSuit(int v);       // v / 13 (joker 4, -1 gives 0)
    static int getNumber(int v);     // 1 for the joker, else v % 13
    static int getCardValue(int v);  // point value; the joker gives 3
    static bool getSuitEqual(int v, int r);
    static bool getSuitNotEqual(int v, int r);
    // rank(v) + inc == rank(r), or either is the joker. No wrap from ace to two.
    static bool getNumberEqual(int v, int r, int inc);

    // ---- Reading the rack ----

    static inline RowType rowType = RowType::Upper;
    static inline int setCounter = 0;  // ordinal of the next series of this reading
    static inline std::vector<int> cardSetsPos;
    static inline std::vector<int> cardSPairPos;
    static inline std::vector<int> cardSetsSize;
    static inline std::vector<int> cardSetsType;
    static inline std::vector<bool> cardSetsIncreasing;
    static inline std::vector<MiddleCardSet> playerCardSets;
    static inline std::vector<MiddleCardSet> playerCardPairs;
    static inline std::vector<int> playerCardPairsObjects;  // rack slots, two per pair
    static inline int seriCount = 0;
    static inline int pairCount = 0;

    // Reads one rack row: cardList are its codes left to right, slots the rack slots
    // of the same cards. The caller sets setCounter = 0 and reads Upper, Middle,
    // Lower in turn. display (optional) receives one entry per card. Returns false
    // and changes nothing while the rack does not accept input.
    static bool splitCardList(const CardList& cardList, const std::vector<int>& slots, RowType row,
                              std::vector<CardDisplay>* display = nullptr);
    // Points of one series; jokers count as the card they stand for.
    static int sumSeriPoint(const CardList& cards, int setType, bool isIncreasing);

    // ---- Table melds ----

    static inline float jokerX = 0.0f;
    static inline float jokerY = 0.0f;
    static inline bool canAddTwoSide = false;
    static inline int middleSetIndex = -1;
    static inline int indexOfCardObject = -1;

    // Whether card t_id fits a table meld (checkOnlyOneSet = a meld index, or -1 for
    // all); with isAction also puts it there. Not for the joker (see isleJoker). The
    // caller then takes the card out of the adder's hand and calls takeOwedJokers.
    static bool isleCard(int t_id, int player, bool isAction, int checkOnlyOneSet, float delay);
    // The same for the joker; may leave a choice of end to the human (canAddTwoSide).
    static bool isleJoker(int t_id, int player, bool isAction, int checkOnlyOneSet);
    // Whether the card could be added anywhere; changes nothing.
    static bool singleBotTileIsCheck(int t_id, int player);
    // Hands a joker taken off the table to that player.
    static void giveJoker(int playerID);

    // Jokers handed back to a player whose hand had no free slot at that moment: the
    // card that took the joker's place is still in the hand until the adder takes it
    // out, which is the caller's part of adding a card.
    static inline std::array<int, kPlayerCount> jokersOwed{};
    // Puts the jokers owed to the player into its first free slots; the adder calls it
    // once the added card has left the hand. Returns how many were placed.
    static int takeOwedJokers(int playerID);

    // Restores the load values above.
    static void resetForTests();
};

}  // namespace lumora
