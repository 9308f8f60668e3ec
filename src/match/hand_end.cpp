// The match flow's hand end: scoring the hand, the result, the coins, the
// score board and the buttons to the next hand or a new match.
#include <string>

#include "localization/LocalizationManager.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "localization/LearningTexts.h"
#include "log/Log.h"
#include "match/MatchFlow.h"
#include "match/ScoreBoard.h"
#include "rules/Scoring.h"
#include "settings/StoredKeys.h"
#include "scene/Effects.h"
#include "scene/Layout.h"

namespace L = lumora::layout;
namespace scoring = lumora::scoring;

namespace {

// Sound names of the result; an effect the device does not have is skipped.
constexpr std::string_view kWinSound = engine::sounds::WinJingle;
constexpr std::string_view kDisappointmentSound = "lose";
constexpr std::string_view kCheerSound = engine::sounds::Chime;

// Does nothing when the handle is empty, so callers can pass optional scene parts unchecked.
void setActive(const engine::Handle<engine::GameObject>& o, bool on) {
    if (engine::GameObject* obj = o.Get()) obj->SetActive(on);
}

}  // namespace

// Closes the hand to further play at once, then leaves scoring and display to FinishGame. For a
// bot that went out, delayTime is the throw delay worked out in ShowBotMove, so the result waits
// for the moves still being shown.
void MatchFlow::OnFinishAction(int playerId, int cardNum, float delayTime) {
    // One hand end per hand, whoever reports it first.
    if (handEndRunning) return;
    handEndRunning = true;
    handOverShown = true;
    rack.canPullCard = false;
    rack.canThrowCard = false;
    // Bot turns and turn changes already scheduled would otherwise still fire during the hand end.
    engine::CancelInvoke(&host, "PlayBotHand");
    engine::CancelInvoke(&host, "PlayBotHandWhenReady");
    engine::CancelInvoke(&host, "NextPlayerMove");
    tableArea.UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
    engine::StartCoroutine(&host, FinishGame(playerId, cardNum, delayTime));
}

// Runs the hand end in order: wait, hide the old buttons, score, show the board, then offer the
// next hand, or settle the match and its coins after the last one.
engine::Routine MatchFlow::FinishGame(int playerId, int cardNum, float delayTime) {
    co_await engine::WaitForSecondsRealtime{delayTime};

    services->RequestInterstitial();
    for (const auto& b : {resumeButton, newGameButton, newHandButton}) setActive(b, false);
    tableArea.CloseCardsThrowBG();

    const int hand = table.numOfPlayedGame;
    // The table scored the hand when the move that ended it was made.
    if (!tableArea.handScoredOnTable) {
        // Fallback for a hand the table has not scored itself: collects the punishment points of
        // the four seats and scores from them. The flag set afterwards marks the hand as scored on
        // either path, so its points are not added twice.
        std::array<int, lumora::kPlayerCount> cardsLeft{};
        for (int p = 0; p < lumora::kPlayerCount; ++p)
            cardsLeft[p] = table.getPunishmentPoint(p);
        scoring::scoreCurrentHand(table, playerId, cardNum, cardsLeft);
    }
    tableArea.handScoredOnTable = true;
    // With finishNum 3, hands 1 and 2 lead to another hand, and hand 3 ends the match.
    const bool lastHand = hand >= table.finishNum;

    if (!lastHand) {
        // Judged from who finished this hand. The last hand skips this, because its result line
        // tells who won the match, which depends on the totals.
        switch (scoring::handResult(playerId)) {
            case scoring::HandResult::Win: OnGameWinEvent(); break;
            case scoring::HandResult::Lose: OnGameLoseEvent(); break;
            case scoring::HandResult::Draw: OnGameDrawEvent(); break;
        }
    }
    // Must come before the coin label is written further down, since opening the board empties
    // that label.
    ShowScoreBoard();

    if (!lastHand) {
        setActive(newHandButton, true);
    } else {
        setActive(newGameButton, true);
        // Decided from the match totals, so the human can lose the last hand and still win the
        // match, or the reverse.
        const bool won = scoring::humanWinsMatch(table.playersTotalPoints);
        if (won) {
            OnGameWinEvent();
            if (FireworksSpawner* fireworks = frame.fireworksSpawner.Get())
                fireworks->SetEnabled(true);
            services->LogAnalyticsEvent("event_game_win");
        } else {
            OnGameLoseEvent();
            services->LogAnalyticsEvent("event_game_lost");
        }
        // The advertising controller shows the X2 offer when a rewarded video is ready.
        if (!services->OfferDoublePoints() && services->IsRewardedVideoReady()) {
            // Reached when the service did not make the offer itself but has a video ready; the
            // flow then shows its own X2 button.
            if (engine::Text* t = frame.rewardedVideoButtonText.Get())
                t->text = "X2 " + LocalizationManager::Localize("PUAN");
            setActive(frame.rewardedVideoButton, true);
            // Moves the hand-end buttons to their first position, away from the centre of the row,
            // while the X2 button is on show.
            MoveHandEndButtons(true);
        }
        // Worked out from the match length, the human's total and the match result; the same
        // amount goes to the label and to UpdateCoins.
        player1_earned =
            scoring::player1Earned(table.finishNum, table.playersTotalPoints[0], won);
        if (engine::Text* t = coinGainedText.Get()) t->text = lumora::learning::EarnedLabel(player1_earned);
        UpdateCoins(player1_earned);
    }
    // Shown when the player leaves the board, not over the result.
    services->InterstitialDueAtHandEnd();
    recorder.Save();
}

// Serves both a won hand and a won match; FinishGame calls it at most once per hand end, since the
// two cases exclude each other.
void MatchFlow::OnGameWinEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = LocalizationManager::Localize("KAZANDINIZ") + "!";
    if (engine::Image* cup = cupImg.Get()) {
        cup->sprite = cupSpriteWin;
        cup->gameObject()->SetActive(true);
    }
    engine::Sound().Play(kWinSound);
    playerWonLastGame = true;
}

void MatchFlow::OnGameLoseEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = LocalizationManager::Localize("KAYBETTİNİZ") + "!";
    if (engine::Image* cup = cupImg.Get()) {
        cup->sprite = cupSpriteLose;
        cup->gameObject()->SetActive(true);
    }
    engine::Sound().Play(kDisappointmentSound);
}

void MatchFlow::OnGameDrawEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = LocalizationManager::Localize("BERABERE") + "!";
    // A draw has no cup sprite, so a cup left from an earlier hand has to be hidden.
    if (engine::Image* cup = cupImg.Get()) cup->gameObject()->SetActive(false);
    engine::Sound().Play(kCheerSound);
}

void MatchFlow::ResumeGame() {
    if (ScoreBoardScript* board = scoreBoard.Get()) board->ResumeGame();
}

void MatchFlow::ShowScoreBoard() {
    if (ScoreBoardScript* board = scoreBoard.Get()) board->ShowScoreBoard();
}

// Switches the board's object off at once, whereas ResumeGame slides it away.
void MatchFlow::HideScoreBoard() {
    if (engine::GameObject* board = frame.scoreBoardPlace.Get()) board->SetActive(false);
}

// Puts the three buttons on one spot: buttonsPos_1 when true, buttonsPos_2 when false. They can
// share it because FinishGame hides all three and then shows just one. A missing anchor leaves
// them where they are.
void MatchFlow::MoveHandEndButtons(bool firstPosition) {
    engine::GameObject* place = (firstPosition ? buttonsPos_1 : buttonsPos_2).Get();
    if (place == nullptr) return;
    for (const auto& b : {resumeButton, newGameButton, newHandButton}) {
        if (engine::GameObject* o = b.Get()) o->SetPosition(place->position());
    }
}
