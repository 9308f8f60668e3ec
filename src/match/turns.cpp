// The match flow's turns: the computer players' turns, the discard flight,
// passing the turn on, seat 0's draw and discard, and the warning line.
#include <string>

#include "base/Random.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "match/MatchFlow.h"
#include "rack/DraggableItem.h"
#include "rules/MoveTrace.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"
#include "table/BotThinking.h"

namespace {

using lumora::layout::kWarningBackgroundAlpha;
constexpr float kWarningFade = 0.3f;
constexpr float kWarningShown = 2.0f;

}  // namespace

void MatchFlow::InvokePlayBot() {
    // A hard player thinks during the turn's pause (off the frame loop, in the window).
    lumora::table::StartBotThinking(gm_);
    engine::Invoke(&gm_, "PlayBotHand", gm_.playSpeedTurn, [this] { PlayBotHand(); });
}

void MatchFlow::PlayBotHand() {
    const int p = shownTurn;
    if (handOverShown || p < 1 || p >= lumora::kPlayerCount || p != gm_.table.in_game_player_turn ||
        gm_.table.phase == lumora::Phase::HandOver) {
        lumora::log::warning("PlayBotHand: no computer player on turn (player " +
                             std::to_string(p) + ")");
        return;
    }
    if (!lumora::table::BotTurnReady(gm_, p)) {
        // Still thinking: asked again a moment later, the frames go on meanwhile.
        engine::Invoke(&gm_, "PlayBotHandWhenReady", 0.02f, [this] { PlayBotHand(); });
        return;
    }
    discardFlightStarted = false;
    gm_.PlayBotTurn(p);
    // The view shows the discard and starts its flight, whose end passes the
    // turn on. Should it not (no flight could start), the pile is made to match
    // and the turn passes after the same wait, so the hand still goes on.
    gm_.tableArea.SyncDiscardPile();
    if (handOverShown) return;  // the hand-end routine has been started
    if (!discardFlightStarted) {
        const float wait = gm_.tableArea.botTurnDelay + gm_.playSpeedTurn + 1.0f;
        engine::Invoke(&gm_, "NextPlayerMove", wait, [this] { NextPlayerMove({}, -1); });
    }
}

engine::Routine MatchFlow::DelayTime(engine::Handle<engine::GameObject> card, float delayTime) {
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

    const engine::Vec2 pile = gm_.tableArea.thrownCardImgParent
                                  ? gm_.tableArea.thrownCardImgParent->position()
                                  : picture->position();
    const float tilt = static_cast<float>(lumora::Random::Range(-11, 11));
    engine::Handle<GameManager> self(&gm_);
    auto flight = engine::tween::NewSequence(picture);
    flight.Append(engine::tween::Move(picture, pile, 1.0f))
        .Join(engine::tween::Rotate(picture, tilt, 0.5f))
        .OnStart([self] {
            if (GameManager* g = self.Get()) g->match.canChangeHandOfPlayer = false;
        })
        .OnComplete([self, holder, indexOfCardParent] {
            if (GameManager* g = self.Get()) g->match.NextPlayerMove(holder, indexOfCardParent);
        });
}

void MatchFlow::NextPlayerMove(engine::Handle<engine::GameObject> parent, int indexOfCardParent) {
    canChangeHandOfPlayer = true;
    // The pile goes back to its place in the drawing order.
    if (engine::GameObject* holder = parent.Get(); holder && indexOfCardParent >= 0) {
        holder->SetSiblingIndex(indexOfCardParent);
    }
    if (handOverShown) return;

    // The discard has landed: the scene shows what the table did with the turn.
    if (gm_.table.phase == lumora::Phase::HandOver) {
        // The deck ran out with that discard.
        OnFinishAction(gm_.table.handEnd.finisher, gm_.table.handEnd.cardNum, gm_.playSpeedTurn);
    } else if ((shownTurn = gm_.table.in_game_player_turn) != lumora::kHumanPlayer) {
        InvokePlayBot();
    } else {
        gm_.rack.canPullCard = true;
        gm_.tableArea.OpenPullCardAnimation(true);
        gm_.tableArea.SetDiscardPileReceivesHits(true);
        gm_.rack.isCardPullFromCorner = false;
    }
    UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
}

bool MatchFlow::PlayerDrawFromDeck() {
    if (handOverShown || shownTurn != lumora::kHumanPlayer || !gm_.rack.canPullCard ||
        gm_.table.countTheCards(lumora::kHumanPlayer) >= lumora::kHandSlots) {
        return false;
    }
    const engine::Vec2 from = gm_.tableArea.deck ? gm_.tableArea.deck->position() : engine::Vec2{};
    const int slot = gm_.rack.FirstFreeSlot();
    lumora::Move move;
    move.type = lumora::MoveType::DrawFromDeck;
    move.seat = lumora::kHumanPlayer;
    lumora::Events events;
    if (!gm_.ApplyHumanMove(move, events).ok) return false;
    if (gm_.table.phase == lumora::Phase::HandOver) {
        // Nothing was left to draw: the hand ends with no finisher.
        OnFinishAction(gm_.table.handEnd.finisher, gm_.table.handEnd.cardNum, gm_.playSpeedTurn);
        return true;
    }
    engine::GameObject* card = gm_.rack.ShowCardInHand(slot, from);
    if (card == nullptr) return false;
    gm_.rack.canPullCard = false;
    gm_.rack.canThrowCard = true;
    gm_.rack.isCardPullFromCorner = false;
    gm_.tableArea.SetDiscardPileReceivesHits(false);
    gm_.tableArea.OpenCardsThrowBG(true);
    engine::Sound().Play(engine::sounds::CardFlip);
    // Each row sorted and laid out again (SortLine does both; a second layout pass
    // would only replace the row tweens with the same ones).
    for (int row = 0; row < 3; ++row) gm_.rack.SortLine(row);
    gm_.rack.SortCardLayers();
    gm_.rack.UpdateCardSets();
    UpdateTotalDeckCardsOnStartOfGame();
    return true;
}

bool MatchFlow::PlayerDiscard(int slot) {
    if (handOverShown || shownTurn != lumora::kHumanPlayer || !gm_.rack.canThrowCard ||
        gm_.rack.draggingCard) {
        return false;
    }
    engine::GameObject* card = gm_.rack.RackCardOfSlot(slot);
    DraggableItem* item = card ? card->GetComponent<DraggableItem>() : nullptr;
    if (item == nullptr) return false;
    item->discard();  // passes the turn on (and counts it)
    UpdateTotalDeckCardsOnStartOfGame();
    return true;
}

void MatchFlow::SetWarning(const std::string& warningText) {
    engine::Text* text = gameWarningText.Get();
    engine::Image* bg = parentOfWarnings.Get();
    if (text == nullptr || bg == nullptr) return;
    text->text = warningText;
    engine::tween::Kill(bg->gameObject());
    engine::tween::Kill(text->gameObject());
    engine::tween::Fade(bg, kWarningBackgroundAlpha, kWarningFade);
    engine::tween::Fade(text, 1.0f, kWarningFade);
    engine::StartCoroutine(&gm_, WaitForWarning());
}

engine::Routine MatchFlow::WaitForWarning() {
    co_await engine::WaitForSeconds{kWarningShown};
    if (engine::Image* bg = parentOfWarnings.Get()) engine::tween::Fade(bg, 0.0f, kWarningFade);
    if (engine::Text* text = gameWarningText.Get()) engine::tween::Fade(text, 0.0f, kWarningFade);
}

std::string GameManager::GetLocalizedText(const std::string& key) const {
    return LocalizationManager::Localize(key);
}
