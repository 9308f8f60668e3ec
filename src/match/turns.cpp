// GameManager's turns group: the computer players' turns, the discard flight,
// passing the turn on, seat 0's draw and discard, and the warning line.
#include <string>

#include "base/Random.h"
#include "rules/MoveTrace.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"

namespace {

using lumora::layout::kWarningBackgroundAlpha;
constexpr float kWarningFade = 0.3f;
constexpr float kWarningShown = 2.0f;

}  // namespace

void GameManager::InvokePlayBot() {
    engine::Invoke(this, "PlayBotHand", playSpeedTurn, [this] { PlayBotHand(); });
}

void GameManager::PlayBotHand() {
    const int p = shownTurn;
    if (handOverShown || p < 1 || p >= lumora::kPlayerCount || p != table.in_game_player_turn ||
        table.phase == lumora::Phase::HandOver) {
        lumora::log::warning("PlayBotHand: no computer player on turn (player " +
                             std::to_string(p) + ")");
        return;
    }
    discardFlightStarted = false;
    PlayBotTurn(p);
    // The view shows the discard and starts its flight, whose end passes the
    // turn on. Should it not (no flight could start), the pile is made to match
    // and the turn passes after the same wait, so the hand still goes on.
    tableArea.SyncDiscardPile();
    if (handOverShown) return;  // the hand-end routine has been started
    if (!discardFlightStarted) {
        const float wait = tableArea.botTurnDelay + playSpeedTurn + 1.0f;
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

    const engine::Vec2 pile = tableArea.thrownCardImgParent
                                  ? tableArea.thrownCardImgParent->position()
                                  : picture->position();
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
    if (handOverShown) return;

    // The discard has landed: the scene shows what the table did with the turn.
    if (table.phase == lumora::Phase::HandOver) {
        // The deck ran out with that discard.
        OnFinishAction(table.handEnd.finisher, table.handEnd.cardNum, playSpeedTurn);
    } else if ((shownTurn = table.in_game_player_turn) != lumora::kHumanPlayer) {
        InvokePlayBot();
    } else {
        rack.canPullCard = true;
        tableArea.OpenPullCardAnimation(true);
        tableArea.SetDiscardPileReceivesHits(true);
        rack.isCardPullFromCorner = false;
    }
    UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
}

bool GameManager::PlayerDrawFromDeck() {
    if (handOverShown || shownTurn != lumora::kHumanPlayer || !rack.canPullCard ||
        table.countTheCards(lumora::kHumanPlayer) >= lumora::kHandSlots) {
        return false;
    }
    const engine::Vec2 from = tableArea.deck ? tableArea.deck->position() : engine::Vec2{};
    const int slot = rack.FirstFreeSlot();
    lumora::Move move;
    move.type = lumora::MoveType::DrawFromDeck;
    move.seat = lumora::kHumanPlayer;
    lumora::Events events;
    if (!ApplyHumanMove(move, events).ok) return false;
    if (table.phase == lumora::Phase::HandOver) {
        // Nothing was left to draw: the hand ends with no finisher.
        OnFinishAction(table.handEnd.finisher, table.handEnd.cardNum, playSpeedTurn);
        return true;
    }
    engine::GameObject* card = rack.ShowCardInHand(slot, from);
    if (card == nullptr) return false;
    rack.canPullCard = false;
    rack.canThrowCard = true;
    rack.isCardPullFromCorner = false;
    tableArea.SetDiscardPileReceivesHits(false);
    tableArea.OpenCardsThrowBG(true);
    engine::Sound().Play(engine::sounds::CardFlip);
    // Each row sorted and laid out again (SortLine does both; a second layout pass
    // would only replace the row tweens with the same ones).
    for (int row = 0; row < 3; ++row) rack.SortLine(row);
    rack.SortCardLayers();
    rack.UpdateCardSets();
    UpdateTotalDeckCardsOnStartOfGame();
    return true;
}

bool GameManager::PlayerDiscard(int slot) {
    if (handOverShown || shownTurn != lumora::kHumanPlayer || !rack.canThrowCard || rack.draggingCard) {
        return false;
    }
    engine::GameObject* card = rack.RackCardOfSlot(slot);
    DraggableItem* item = card ? card->GetComponent<DraggableItem>() : nullptr;
    if (item == nullptr) return false;
    item->discard();  // passes the turn on (and counts it)
    UpdateTotalDeckCardsOnStartOfGame();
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
