// GameManager's turns group: the computer players' turns, the discard flight,
// passing the turn on, seat 0's draw and discard, and the warning line.
#include <string>

#include "ai/GameAI.h"
#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "core/Random.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "shell/GameManager.h"

using lumora::GameAI;
using lumora::GameCore;
using lumora::GameLogic;

namespace {

constexpr float kWarningBackgroundAlpha = 0.3137255f;  // 80 of 255
constexpr float kWarningFade = 0.3f;
constexpr float kWarningShown = 2.0f;
constexpr int kDiscardPenalty = 51;

bool handOver() {
    return GameCore::handEnd.ended;
}

}  // namespace

void GameManager::InvokePlayBot() {
    engine::Invoke(this, "PlayBotHand", GameCore::playSpeedTurn, [this] { PlayBotHand(); });
}

void GameManager::PlayBotHand() {
    const int p = GameLogic::in_game_player_turn;
    if (handOver() || p < 1 || p >= lumora::kPlayerCount) {
        lumora::log::warning("PlayBotHand: no computer player on turn (player " +
                             std::to_string(p) + ")");
        return;
    }
    const int top = droppedCardList.empty() ? lumora::kEmpty : droppedCardList.back().cardNum;
    discardFlightStarted = false;
    GameAI::BotAI(GameLogic::toCardList(p), p, top);
    // The view shows the discard and starts its flight, whose end passes the
    // turn on. Should it not (no flight could start), the pile is made to match
    // and the turn passes after the same wait, so the hand still goes on.
    SyncDiscardPile();
    if (handOver()) return;  // the hand-end routine has been started
    if (!discardFlightStarted) {
        const float wait = GameAI::lastTurn.turnDelay + GameCore::playSpeedTurn + 1.0f;
        engine::Invoke(this, "NextPlayerMove", wait, [this] { NextPlayerMove({}, -1); });
    }
}

engine::Routine GameManager::DelayTime(engine::Handle<engine::GameObject> card, float delayTime) {
    discardFlightStarted = true;
    co_await engine::WaitForSecondsRealtime{delayTime};
    engine::GameObject* picture = card.Get();
    if (picture == nullptr) {
        NextPlayerMove({}, -1);
        co_return;
    }
    picture->SetLocalRotation(180.0f);
    if (auto* img = picture->GetComponent<engine::Image>()) img->color.a = 1.0f;
    engine::Handle<engine::GameObject> holder(picture->parent());
    const int indexOfCardParent = holder ? holder->GetSiblingIndex() : -1;
    if (holder) holder->SetAsLastSibling();
    engine::Sound().Play(engine::sounds::CardFlip);

    const engine::Vec2 pile =
        thrownCardImgParent ? thrownCardImgParent->position() : picture->position();
    const float tilt = static_cast<float>(lumora::Random::Range(-11, 11));
    engine::Handle<GameManager> self(this);
    auto flight = engine::tween::NewSequence(picture);
    flight.Append(engine::tween::Move(picture, pile, 1.0f))
        .Join(engine::tween::Rotate(picture, tilt, 0.5f))
        .OnStart([self] {
            if (GameManager* g = self.Get()) g->canChangeHandOfPlayer = false;
        })
        .OnComplete([self, holder, indexOfCardParent] {
            if (GameManager* g = self.Get()) g->NextPlayerMove(holder, indexOfCardParent);
        });
}

void GameManager::NextPlayerMove(engine::Handle<engine::GameObject> parent, int indexOfCardParent) {
    canChangeHandOfPlayer = true;
    // The pile goes back to its place in the drawing order.
    if (engine::GameObject* holder = parent.Get(); holder && indexOfCardParent >= 0) {
        holder->SetSiblingIndex(indexOfCardParent);
    }
    if (handOver()) return;

    GameLogic::in_game_player_turn = (GameLogic::in_game_player_turn + 1) % lumora::kPlayerCount;
    if (GameLogic::getNumOfCardsInMainDeck() <= 0) {
        GameCore::recordHandEnd(-1, -1);
        OnFinishAction(-1, -1, GameCore::playSpeedTurn);
    } else if (GameLogic::in_game_player_turn != lumora::kHumanPlayer) {
        InvokePlayBot();
    } else {
        GameCore::canPullCard = true;
        OpenPullCardAnimation(true);
        SetDiscardPileReceivesHits(true);
        isCardPullFromCorner = false;
    }
    UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
}

bool GameManager::PlayerDrawFromDeck() {
    auto& hand = GameLogic::playerCards[lumora::kHumanPlayer];
    if (handOver() || GameLogic::in_game_player_turn != lumora::kHumanPlayer ||
        !GameCore::canPullCard) {
        return false;
    }
    int slot = -1;
    for (int s = 0; s < lumora::kHandSlots && slot < 0; ++s) {
        if (hand[static_cast<size_t>(s)] == lumora::kEmpty) slot = s;
    }
    if (slot < 0) return false;
    if (GameLogic::getNumOfCardsInMainDeck() <= 0) {
        GameCore::recordHandEnd(-1, -1);
        OnFinishAction(-1, -1, GameCore::playSpeedTurn);
        return true;
    }
    hand[static_cast<size_t>(slot)] = GameLogic::getCardFromMainDeck();
    GameCore::canPullCard = false;
    GameCore::canThrowCard = true;
    isCardPullFromCorner = false;
    SetDiscardPileReceivesHits(false);
    OpenCardsThrowBG(true);
    PlayDrawSound();
    RebuildRackCards();
    UpdateTotalDeckCardsOnStartOfGame();
    return true;
}

bool GameManager::PlayerDiscard(int slot) {
    auto& hand = GameLogic::playerCards[lumora::kHumanPlayer];
    if (handOver() || GameLogic::in_game_player_turn != lumora::kHumanPlayer ||
        !GameCore::canThrowCard || slot < 0 || slot >= lumora::kHandSlots ||
        hand[static_cast<size_t>(slot)] == lumora::kEmpty) {
        return false;
    }
    const int code = hand[static_cast<size_t>(slot)];
    // Judged while the card still counts in the hand.
    const bool addable = lumora::GamePlayHelper::singleBotTileIsCheck(code, lumora::kHumanPlayer);
    hand[static_cast<size_t>(slot)] = lumora::kEmpty;
    GameCore::droppedCards.push_back(code);
    CloseCardsThrowBG();
    engine::Sound().Play(engine::sounds::CardFlip);
    if (engine::GameObject* pic = AddDiscardPicture(code)) {
        if (engine::GameObject* group = playerCards.Get()) {
            if (engine::GameObject* card = group->Find("Card_" + std::to_string(slot)))
                pic->SetPosition(card->position());
        }
        engine::tween::LocalMove(pic, {0, 0}, 0.5f);
    }
    const int left = GameAI::countTheCards(lumora::kHumanPlayer);
    if (addable && left >= 1) {
        SetWarning(GetLocalizedText("İşler kart attınız!!!"));
        const int h = GameCore::numOfPlayedGame;
        if (h >= 1 && h <= GameCore::MAX_HAND_NUMBER) {
            GameCore::playerPointDatas_positive[static_cast<size_t>(h)][0] += kDiscardPenalty;
        }
    }
    RebuildRackCards();
    GameCore::canThrowCard = false;
    if (left == 0) {
        GameCore::recordHandEnd(lumora::kHumanPlayer, code);
        OnFinishAction(lumora::kHumanPlayer, code, GameCore::playSpeedTurn);
    } else if (GameLogic::getNumOfCardsInMainDeck() > 0) {
        GameCore::IS_OPENNED_AND_FINISHED = false;
        GameLogic::in_game_player_turn = (GameLogic::in_game_player_turn + 1) % lumora::kPlayerCount;
        InvokePlayBot();
    } else {
        GameCore::recordHandEnd(-1, -1);
        OnFinishAction(-1, -1, GameCore::playSpeedTurn);
    }
    UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
    return true;
}

void GameManager::SetWarning(const std::string& warningText) {
    engine::Text* text = gameWarningText.Get();
    engine::Image* bg = parentOfWarnings.Get();
    if (text == nullptr || bg == nullptr) return;
    text->text = warningText;
    engine::tween::Kill(bg->gameObject());
    engine::tween::Kill(text->gameObject());
    engine::tween::Fade(bg, kWarningBackgroundAlpha, kWarningFade);
    engine::tween::Fade(text, 1.0f, kWarningFade);
    engine::StartCoroutine(this, WaitForWarning());
}

engine::Routine GameManager::WaitForWarning() {
    co_await engine::WaitForSeconds{kWarningShown};
    if (engine::Image* bg = parentOfWarnings.Get()) engine::tween::Fade(bg, 0.0f, kWarningFade);
    if (engine::Text* text = gameWarningText.Get()) engine::tween::Fade(text, 0.0f, kWarningFade);
}

std::string GameManager::GetLocalizedText(const std::string& key) const {
    return LocalizationManager::Localize(key);
}
