// GameManager's hand-end group: scoring the hand, the result, the coins, the
// score board and the buttons to the next hand or a new match.
#include <string>

#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "log/Log.h"
#include "match/Scoring.h"
#include "settings/StoredKeys.h"
#include "shell/CardPictures.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"
#include "shell/SceneBuild.h"

using lumora::GameCore;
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

void GameManager::OnFinishAction(int playerId, int cardNum, float delayTime) {
    // One hand end per hand, whoever reports it first.
    if (handEndRunning) return;
    handEndRunning = true;
    GameCore::recordHandEnd(playerId, cardNum);
    GameCore::canPullCard = false;
    GameCore::canThrowCard = false;
    engine::CancelInvoke(this, "PlayBotHand");
    engine::CancelInvoke(this, "NextPlayerMove");
    UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
    engine::StartCoroutine(this, FinishGame(playerId, cardNum, delayTime));
}

engine::Routine GameManager::FinishGame(int playerId, int cardNum, float delayTime) {
    co_await engine::WaitForSecondsRealtime{delayTime};

    if (requestInterstitial) requestInterstitial();
    for (const auto& b : {resumeButton, newGameButton, newHandButton}) setActive(b, false);
    CloseCardsThrowBG();

    const int hand = GameCore::numOfPlayedGame;
    scoring::scoreCurrentHand(playerId, cardNum);
    const bool lastHand = hand >= GameCore::finishNum;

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
        const bool won = scoring::humanWinsMatch(GameCore::playersTotalPoints);
        if (won) {
            OnGameWinEvent();
            if (logAnalyticsEvent) logAnalyticsEvent("event_game_win");
        } else {
            OnGameLoseEvent();
            if (logAnalyticsEvent) logAnalyticsEvent("event_game_lost");
        }
        if (isRewardedVideoReady && isRewardedVideoReady()) {
            if (engine::Text* t = rewardedVideoButtonText.Get())
                t->text = "X2 " + GetLocalizedText("PUAN");
            setActive(rewardedVideoButton, true);
            MoveHandEndButtons(true);
        }
        player1_earned =
            scoring::player1Earned(GameCore::finishNum, GameCore::playersTotalPoints[0], won);
        if (engine::Text* t = coinGainedText.Get()) t->text = "+" + std::to_string(player1_earned);
        UpdateCoins(player1_earned);
    }
    engine::StartCoroutine(this, ShowInterstitialIfLoaded());
}

void GameManager::OnGameWinEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = GetLocalizedText("KAZANDINIZ") + "!";
    if (engine::Image* cup = cupImg.Get()) {
        cup->sprite = cupSpriteWin;
        cup->gameObject()->SetActive(true);
    }
    engine::Sound().Play(kWinSound);
    playerWonLastGame = true;
}

void GameManager::OnGameLoseEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = GetLocalizedText("KAYBETTİNİZ") + "!";
    if (engine::Image* cup = cupImg.Get()) {
        cup->sprite = cupSpriteLose;
        cup->gameObject()->SetActive(true);
    }
    engine::Sound().Play(kDisappointmentSound);
}

void GameManager::OnGameDrawEvent() {
    if (engine::Text* t = gameResultText.Get()) t->text = GetLocalizedText("BERABERE") + "!";
    if (engine::Image* cup = cupImg.Get()) cup->gameObject()->SetActive(false);
    engine::Sound().Play(kCheerSound);
}

engine::Routine GameManager::ShowInterstitialIfLoaded() {
    co_await engine::WaitForSecondsRealtime{0.2};
    if (showInterstitialIfLoaded) showInterstitialIfLoaded();
}

void GameManager::ResumeGame() {
    HideScoreBoard();
    setActive(resumeButton, false);
}

// A plain board of names and match totals, drawn above everything else.
void GameManager::ShowScoreBoard() {
    engine::GameObject* place = scoreBoardPlace.Get();
    if (place == nullptr) return;
    if (place->childCount() == 0) {
        lumora::shell::MakeImage("Panel", place, {0, 0}, L::kScoreBoardSize,
                                 engine::Color{0.07f, 0.09f, 0.08f, 0.92f});
        lumora::shell::MakeText("Title", place, {0, 250}, {900, 60},
                                GetLocalizedText("textList_16"), 44,
                                engine::Color{1.0f, 0.92f, 0.5f, 1.0f});
        for (int p = 0; p < lumora::kPlayerCount; ++p) {
            const float y = 140.0f - 95.0f * static_cast<float>(p);
            lumora::shell::MakeText("Name_" + std::to_string(p), place, {-200, y}, {500, 60}, "",
                                    38, engine::Color::White())
                ->alignment = engine::TextAlign::MiddleLeft;
            lumora::shell::MakeText("Total_" + std::to_string(p), place, {300, y}, {200, 60}, "",
                                    38, engine::Color::White())
                ->alignment = engine::TextAlign::MiddleRight;
        }
    }
    if (engine::Text* coins = coinGainedText.Get()) coins->text.clear();
    for (int p = 0; p < lumora::kPlayerCount; ++p) {
        std::string name = p == 0 ? (playerNameText ? playerNameText->text : std::string())
                                  : GetBotNameLabel(p);
        if (name.empty()) name = "-";
        if (engine::GameObject* t = place->Find("Name_" + std::to_string(p))) t->GetComponent<engine::Text>()->text = name;
        if (engine::GameObject* t = place->Find("Total_" + std::to_string(p)))
            t->GetComponent<engine::Text>()->text =
                std::to_string(GameCore::playersTotalPoints[static_cast<size_t>(p)]);
    }
    place->SetActive(true);
    place->SetAsLastSibling();
    // The result, the cup, the coins and the buttons stay readable above the board.
    for (engine::GameObject* o :
         {gameResultText ? gameResultText->gameObject() : nullptr,
          cupImg ? cupImg->gameObject() : nullptr, coinGainedText ? coinGainedText->gameObject() : nullptr,
          handEndButtons.Get(), rewardedVideoButton.Get()}) {
        if (o) o->SetAsLastSibling();
    }
}

void GameManager::HideScoreBoard() {
    if (engine::GameObject* place = scoreBoardPlace.Get()) place->SetActive(false);
}

void GameManager::MoveHandEndButtons(bool firstPosition) {
    if (engine::GameObject* b = handEndButtons.Get()) {
        b->SetLocalPosition(firstPosition ? L::kButtonsPos1 : L::kButtonsPos2);
    }
}
