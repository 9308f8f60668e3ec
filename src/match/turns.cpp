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
#include "match/BotThinking.h"
#include "match/MatchFlow.h"
#include "rack/DraggableItem.h"
#include "rules/MoveTrace.h"
#include "scene/Layout.h"

namespace {


}  // namespace

void MatchFlow::InvokePlayBot() {
    // A hard player thinks during the turn's pause (off the frame loop, in the window).
    lumora::match::StartBotThinking(*this);
    engine::Invoke(&host, "PlayBotHand", speeds.turn, [this] { PlayBotHand(); });
}

void MatchFlow::PlayBotHand() {
    const int p = tableArea.shownTurn;
    if (handOverShown || p < 1 || p >= lumora::kPlayerCount || p != table.in_game_player_turn ||
        table.phase == lumora::Phase::HandOver) {
        lumora::log::warning("PlayBotHand: no computer player on turn (player " +
                             std::to_string(p) + ")");
        return;
    }
    if (!lumora::match::BotTurnReady(*this, p)) {
        // Still thinking: asked again a moment later, the frames go on meanwhile.
        engine::Invoke(&host, "PlayBotHandWhenReady", 0.02f, [this] { PlayBotHand(); });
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
        const float wait = tableArea.botTurnDelay + speeds.turn + 1.0f;
        engine::Invoke(&host, "NextPlayerMove", wait, [this] { NextPlayerMove({}, -1); });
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

    const engine::Vec2 pile = tableArea.thrownCardImgParent
                                  ? tableArea.thrownCardImgParent->position()
                                  : picture->position();
    const float tilt = static_cast<float>(lumora::Random::Range(-11, 11));
    engine::PartHandle<MatchFlow> self(&host, this);
    auto flight = engine::tween::NewSequence(picture);
    flight.Append(engine::tween::Move(picture, pile, 1.0f))
        .Join(engine::tween::Rotate(picture, tilt, 0.5f))
        .OnStart([self] {
            if (MatchFlow* g = self.Get()) g->tableArea.canChangeHandOfPlayer = false;
        })
        .OnComplete([self, holder, indexOfCardParent] {
            if (MatchFlow* g = self.Get()) g->NextPlayerMove(holder, indexOfCardParent);
        });
}

void MatchFlow::NextPlayerMove(engine::Handle<engine::GameObject> parent, int indexOfCardParent) {
    tableArea.canChangeHandOfPlayer = true;
    // The pile goes back to its place in the drawing order.
    if (engine::GameObject* holder = parent.Get(); holder && indexOfCardParent >= 0) {
        holder->SetSiblingIndex(indexOfCardParent);
    }
    if (handOverShown) return;

    // The discard has landed: the scene shows what the table did with the turn.
    if (table.phase == lumora::Phase::HandOver) {
        // The deck ran out with that discard.
        OnFinishAction(table.handEnd.finisher, table.handEnd.cardNum, speeds.turn);
    } else if ((tableArea.shownTurn = table.in_game_player_turn) != lumora::kHumanPlayer) {
        InvokePlayBot();
    } else {
        rack.canPullCard = true;
        tableArea.OpenPullCardAnimation(true);
        tableArea.SetDiscardPileReceivesHits(true);
        rack.isCardPullFromCorner = false;
    }
    tableArea.UpdateTotalDeckCardsOnStartOfGame();
    ++turnsPassed;
}

bool MatchFlow::PlayerDrawFromDeck() {
    if (handOverShown || tableArea.shownTurn != lumora::kHumanPlayer || !rack.canPullCard ||
        table.countTheCards(lumora::kHumanPlayer) >= lumora::kHandSlots) {
        return false;
    }
    const engine::Vec2 from = tableArea.deck ? tableArea.deck->position() : engine::Vec2{};
    const int slot = rack.FirstFreeSlot();
    lumora::Move move;
    move.type = lumora::MoveType::DrawFromDeck;
    move.seat = lumora::kHumanPlayer;
    lumora::Events events;
    if (!tableArea.ApplyHumanMove(move, events).ok) return false;
    if (table.phase == lumora::Phase::HandOver) {
        // Nothing was left to draw: the hand ends with no finisher.
        OnFinishAction(table.handEnd.finisher, table.handEnd.cardNum, speeds.turn);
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
    tableArea.UpdateTotalDeckCardsOnStartOfGame();
    return true;
}

bool MatchFlow::PlayerDiscard(int slot) {
    if (handOverShown || tableArea.shownTurn != lumora::kHumanPlayer || !rack.canThrowCard ||
        rack.draggingCard) {
        return false;
    }
    engine::GameObject* card = rack.RackCardOfSlot(slot);
    DraggableItem* item = card ? card->GetComponent<DraggableItem>() : nullptr;
    if (item == nullptr) return false;
    item->discard();  // passes the turn on (and counts it)
    tableArea.UpdateTotalDeckCardsOnStartOfGame();
    return true;
}

void MatchFlow::HumanDiscarded() {
    turnsPassed += 1;
    if (table.phase == lumora::Phase::HandOver) {
        // The last card, or the last discard of an empty deck.
        OnFinishAction(table.handEnd.finisher, table.handEnd.cardNum,
                                speeds.turn);
    } else {
        tableArea.shownTurn = table.in_game_player_turn;
        InvokePlayBot();
    }
}
