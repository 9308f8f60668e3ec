/*
 * Sets up matches and hands and records how a hand ended. StartNewGame clears the scores and picks
 * a seat, then StartNewHand resets the hand's state, draws the indicator, deals, and gives the
 * turn to the starter. The deck, the players' cards and the turn live in GameLogic, so the order
 * of the calls into it matters, and the current TableView is told what to show along the way.
 */
#include "core/GameCore.h"

#include "base/Random.h"
#include "core/GameLogic.h"
#include "core/MoveTrace.h"
#include "core/TableView.h"

namespace lumora {

void GameCore::StartNewGame() {
    numOfPlayedGame = 0;
    playersTotalPoints.fill(0);
    // Hands are numbered from 1, so row 0 of the point tables is not used here.
    for (int hand = 1; hand <= MAX_HAND_NUMBER; ++hand) {
        playerPointDatas_positive[hand].fill(0);
        playerPointDatas_negative[hand].fill(0);
    }
    // StartNewHand moves on one seat before dealing, so the seat after the one drawn starts the
    // first hand.
    GameLogic::player_turn = Random::Range(0, kPlayerCount);
    StartNewHand();
}

void GameCore::StartNewHand() {
    TableView& view = TableView::Current();

    GameLogic::resetGameElements();
    view.ShowBotNames();

    turnCount = 0;
    tile_counter = 0;
    // Raised before the comparison with finishNum below: with finishNum at 3, the rewarded video
    // is preloaded as the third hand starts.
    numOfPlayedGame += 1;

    // Copied afresh for each hand, so a change to minTotalOpen during play does not carry over,
    // while one to tempMinTotalOpen takes effect from the next hand.
    minTotalOpen = tempMinTotalOpen;
    minTotalOpenPair = 5;
    middlePerOrder = -1;
    middlePairOrder = -1;
    middleCardSetList.clear();
    droppedCards.clear();
    handEnd = HandEnd{};

    if (numOfPlayedGame == finishNum) view.PreloadRewardedVideo();

    // The doubling flag is set again from the stored option right after the hand start.
    isPairOpenned = false;
    didAPersonOpenned = false;
    isKatlamali = false;
    IS_OPENNED_AND_FINISHED = false;

    view.ClearCardPullFromCorner();
    canThrowCard = false;
    canPullCard = false;
    isClickedCiftButton = false;
    view.SetPairsButtonLabel("textList_19");

    playerData_didOpenned.fill(false);
    playerData_isPair.fill(false);
    for (auto& hand : GameLogic::playerCards) hand.fill(kEmpty);

    // The indicator is deck slot 0 of the final order and out of play; never the joker.
    do {
        GameLogic::shuffleCards();
        // Rewound on each try; otherwise the draw after a joker would come from a later slot of
        // the new shuffle.
        GameLogic::card_index = -1;
        GOSTERGE_CARD = GameLogic::getCardFromMainDeck();
    } while (GOSTERGE_CARD == kJoker);

    // Dealing waits until the indicator is settled, because another try would reshuffle cards
    // already handed out.
    GameLogic::giveFirstCardsFromMainDeskToPlayers();

    // The start passes round the table from hand to hand, wrapping from the last seat to seat 0.
    GameLogic::player_turn = (GameLogic::player_turn + 1) % kPlayerCount;
    GameLogic::in_game_player_turn = GameLogic::player_turn;
    const int starter = GameLogic::player_turn;
    const bool humanStarts = starter == kHumanPlayer;

    view.SetDiscardPileReceivesHits(!humanStarts);
    if (humanStarts) {
        view.OpenCardsThrowBG(true);
    } else {
        view.CloseCardsThrowBG();
    }

    // The starter's fifteenth card; it begins by discarding.
    GameLogic::playerCards[starter][kHandSlots - 1] = GameLogic::getCardFromMainDeck();
    // Sorted after the extra card is in, so that it is arranged with the others.
    GameLogic::sortTables(starter);
    movetrace::handStart(numOfPlayedGame, starter, GOSTERGE_CARD, minTotalOpen);

    if (humanStarts) {
        // canPullCard stays false, as the starter already holds its extra card.
        canThrowCard = true;
    } else {
        canThrowCard = false;
        view.InvokePlayBot();
    }
}

// Restores fixed starting values without dealing a hand; minTotalOpen stays 0 until StartNewHand
// copies the 51 from tempMinTotalOpen. GameLogic's cards, deck position and turn are left as they
// are.
void GameCore::resetForTests() {
    playersTotalPoints.fill(0);
    numOfPlayedGame = 0;
    turnCount = 0;
    tile_counter = 0;
    minTotalOpen = 0;
    minTotalOpenPair = 0;
    middlePerOrder = 0;
    middlePairOrder = 0;
    GOSTERGE_CARD = 0;
    isPairOpenned = false;
    didAPersonOpenned = false;
    isKatlamali = false;
    IS_OPENNED_AND_FINISHED = false;
    playerData_didOpenned.fill(false);
    playerData_isPair.fill(false);
    middleCardSetList.clear();
    playSpeedOpenHand = 0.3f;
    playSpeedTurn = 1.0f;
    playSpeedFromCornerToBot = 1.0f;
    playSpeedSmallCardMove = 0.5f;
    finishNum = 3;
    isClickedCiftButton = false;
    for (auto& row : playerPointDatas_positive) row.fill(0);
    for (auto& row : playerPointDatas_negative) row.fill(0);
    canThrowCard = false;
    canPullCard = true;
    splashScreen = true;
    isGameServicesLoaded = false;
    tempMinTotalOpen = 51;
    droppedCards.clear();
    handEnd = HandEnd{};
}

// The first call of a hand wins, and later ones are ignored until handEnd is cleared by
// StartNewHand or resetForTests.
void GameCore::recordHandEnd(int finisher, int cardNum) {
    if (handEnd.ended) return;
    handEnd = HandEnd{true, finisher, cardNum};
}

}  // namespace lumora
