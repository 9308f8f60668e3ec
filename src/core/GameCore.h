#pragma once
#include <array>
#include <vector>

#include "core/Card.h"
#include "core/HandEnd.h"
#include "core/MiddleCardSet.h"

namespace lumora {

// Match and hand state: counters, opening minimums, per-player flags, table melds,
// per-hand points, the human's turn permissions and the animation speeds.
class GameCore {
public:
    GameCore() = delete;

    static constexpr bool IS_DEBUG = false;
    static constexpr int MIN_HAND_NUMBER = 1;
    static constexpr int MAX_HAND_NUMBER = 7;  // longest match; sizes the per-hand tables

    // Row = hand number 1..MAX_HAND_NUMBER (row 0 unused), column = player index.
    using PointTable = std::array<std::array<int, kPlayerCount>, MAX_HAND_NUMBER + 1>;

    static inline std::array<int, kPlayerCount> playersTotalPoints{};
    static inline int numOfPlayedGame = 0;  // hand number in the match; 0 = a new match next
    static inline int turnCount = 0;
    static inline int tile_counter = 0;
    static inline int minTotalOpen = 0;      // series points needed for a first opening
    static inline int minTotalOpenPair = 0;  // pairs needed for a first opening
    static inline int middlePerOrder = 0;
    static inline int middlePairOrder = 0;
    static inline int GOSTERGE_CARD = 0;  // indicator of the hand; never the joker
    static inline bool isPairOpenned = false;
    static inline bool didAPersonOpenned = false;
    static inline bool isKatlamali = false;
    static inline bool IS_OPENNED_AND_FINISHED = false;
    static inline std::array<bool, kPlayerCount> playerData_didOpenned{};
    static inline std::array<bool, kPlayerCount> playerData_isPair{};
    // Table melds in the order laid; a meld's index is its identity for the hand.
    static inline std::vector<MiddleCardSet> middleCardSetList;
    static inline float playSpeedOpenHand = 0.3f;
    static inline float playSpeedTurn = 1.0f;
    static inline float playSpeedFromCornerToBot = 1.0f;
    static inline float playSpeedSmallCardMove = 0.5f;
    static inline int finishNum = 3;  // match length in hands
    static inline bool isClickedCiftButton = false;  // the human plays pairs this hand
    static inline PointTable playerPointDatas_positive{};
    static inline PointTable playerPointDatas_negative{};
    static inline bool canThrowCard = false;
    static inline bool canPullCard = true;
    static inline bool splashScreen = true;
    static inline bool isGameServicesLoaded = false;

    // The opening minimum chosen in the match options (51, 71, 81 or 101). The table
    // controller writes it whenever GameManager.tempMinTotalOpen changes; every hand
    // start copies it into minTotalOpen, so the rules never need the scene for it.
    static inline int tempMinTotalOpen = 51;

    // The discard pile on the rule side: codes, oldest first, the last entry is the top
    // discard. The scene's GameManager.droppedCardList mirrors it with card records and
    // pictures; every discard (human or bot) appends here. Emptied at every hand start.
    static inline std::vector<int> droppedCards;
    // How the current hand ended, recorded by the rules the moment it ends (a finishing
    // discard, or the closed deck found empty); the scene's hand-end routine then runs.
    using HandEnd = HandEndRecord;
    static inline HandEnd handEnd{};
    // Records the end of the hand (first record wins; later calls are ignored).
    static void recordHandEnd(int finisher, int cardNum);

    // New match: clears totals and point tables, draws a random seat, starts hand 1.
    static void StartNewGame();
    // New hand: resets the hand state, draws the indicator, deals, passes the start
    // to the next seat and hands the turn to it.
    static void StartNewHand();

    // Restores the load values above.
    static void resetForTests();
};

}  // namespace lumora
