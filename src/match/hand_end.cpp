// The match flow's hand end: scoring the hand, the result, the coins, the
// score board and the buttons to the next hand or a new match.
#include <string>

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
#include "shell/Effects.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"

namespace L = lumora::layout;
namespace scoring = lumora::scoring;

namespace {

// Sound names of the result; an effect the device does not have is skipped.
constexpr std::string_view kWinSound = engine::sounds::WinJingle;
constexpr std::string_view kDisappointmentSound = "lose";
constexpr std::string_view kCheerSound = engine::sounds::Chime;

void setActive(const engine::Handle<engine::GameObject>& o, bool on) {
    if (engine::GameObject* obj = o.Get()) obj->SetActive(on);
}

}  // namespace

void MatchFlow::OnFinishAction(int playerId, int cardNum, float delayTime) {
    // One hand end per hand, whoever reports it first.
    if (handEndRunning) return;
    handEndRunning = true;
    handOverShown = true;
    gm_.rack.canPullCard = false;
    gm_.rack.canThrowCard = false;
    engine::CancelInvoke(&gm_, "PlayBotHand");
    engine::CancelInvoke(&gm_, "NextPlayerMove");
    UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
    engine::StartCoroutine(&gm_, FinishGame(playerId, cardNum, delayTime));
}

engine::Routine MatchFlow::FinishGame(int playerId, int cardNum, float delayTime) {
    co_await engine::WaitForSecondsRealtime{delayTime};

    gm_.services->RequestInterstitial();
    for (const auto& b : {resumeButton, newGameButton, newHandButton}) setActive(b, false);
    gm_.tableArea.CloseCardsThrowBG();

    const int hand = gm_.table.numOfPlayedGame;
    // The table scored the hand when the move that ended it was made.
    if (!gm_.handScoredOnTable) {
        std::array<int, lumora::kPlayerCount> cardsLeft{};
        for (int p = 0; p < lumora::kPlayerCount; ++p)
            cardsLeft[p] = gm_.table.getPunishmentPoint(p);
        scoring::scoreCurrentHand(gm_.table, playerId, cardNum, cardsLeft);
    }
    gm_.handScoredOnTable = true;
    const bool lastHand = hand >= gm_.table.finishNum;

    if (!lastHand) {
        switch (scoring::handResult(playerId)) {
            case scoring::HandResult::Win: OnGameWinEvent(); break;
            case scoring::HandResult::Lose: OnGameLoseEvent(); break;
            case scoring::HandResult::Draw: OnGameDrawEvent(); break;
        }
    }
    ShowScoreBoard();

    if (!lastHand) {
        setActive(newHandButton, true);
    } else {
        setActive(newGameButton, true);
        const bool won = scoring::humanWinsMatch(gm_.table.playersTotalPoints);
        if (won) {
            OnGameWinEvent();
            if (FireworksSpawner* fireworks = gm_.frame.fireworksSpawner.Get())
                fireworks->SetEnabled(true);
            gm_.services->LogAnalyticsEvent("event_game_win");
        } else {
            OnGameLoseEvent();
            gm_.services->LogAnalyticsEvent("event_game_lost");
        }
        // The advertising controller shows the X2 offer when a rewarded video is ready.
        if (!gm_.services->OfferDoublePoints() && gm_.services->IsRewardedVideoReady()) {
            if (engine::Text* t = gm_.frame.rewardedVideoButtonText.Get())
                t->text = "X2 " + gm_.GetLocalizedText("PUAN");
            setActive(gm_.frame.rewardedVideoButton, true);
            MoveHandEndButtons(true);
        }
        player1_earned =
            scoring::player1Earned(gm_.table.finishNum, gm_.table.playersTotalPoints[0], won);
        if (engine::Text* t = coinGainedText.Get()) t->text = lumora::learning::EarnedLabel(player1_earned);
        UpdateCoins(player1_earned);
    }
    // Shown when the player leaves the board, not over the result.
    gm_.services->InterstitialDueAtHandEnd();
}

void MatchFlow::OnGameWinEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = gm_.GetLocalizedText("KAZANDINIZ") + "!";
    if (engine::Image* cup = cupImg.Get()) {
        cup->sprite = cupSpriteWin;
        cup->gameObject()->SetActive(true);
    }
    engine::Sound().Play(kWinSound);
    playerWonLastGame = true;
}

void MatchFlow::OnGameLoseEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = gm_.GetLocalizedText("KAYBETTİNİZ") + "!";
    if (engine::Image* cup = cupImg.Get()) {
        cup->sprite = cupSpriteLose;
        cup->gameObject()->SetActive(true);
    }
    engine::Sound().Play(kDisappointmentSound);
}

void MatchFlow::OnGameDrawEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = gm_.GetLocalizedText("BERABERE") + "!";
    if (engine::Image* cup = cupImg.Get()) cup->gameObject()->SetActive(false);
    engine::Sound().Play(kCheerSound);
}

void MatchFlow::ResumeGame() {
    if (ScoreBoardScript* board = ScoreBoardScript::instance) board->ResumeGame();
}

void MatchFlow::ShowScoreBoard() {
    if (ScoreBoardScript* board = ScoreBoardScript::instance) board->ShowScoreBoard();
}

void MatchFlow::HideScoreBoard() {
    if (engine::GameObject* board = gm_.frame.scoreBoardPlace.Get()) board->SetActive(false);
}

void MatchFlow::MoveHandEndButtons(bool firstPosition) {
    engine::GameObject* place = (firstPosition ? buttonsPos_1 : gm_.startup.buttonsPos_2).Get();
    if (place == nullptr) return;
    for (const auto& b : {resumeButton, newGameButton, newHandButton}) {
        if (engine::GameObject* o = b.Get()) o->SetPosition(place->position());
    }
}
