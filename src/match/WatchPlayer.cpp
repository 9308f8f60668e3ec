#include "match/WatchPlayer.h"

#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "engine/Components.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "shell/GameManager.h"

using lumora::GameCore;
using lumora::GameLogic;

namespace {

bool shown(const engine::Handle<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Table cards the stand-in's lay-down left for the caller to show.
void showLaidTableCards(GameManager& gm) {
    for (const auto& meld : gm.middleSmallCardObjects) {
        for (const auto& card : meld) {
            engine::GameObject* o = card.Get();
            engine::Image* img = o ? o->GetComponent<engine::Image>() : nullptr;
            // Skips cards already opaque or in the middle of a tween, so a running animation keeps
            // control of the alpha.
            if (img == nullptr || img->color.a >= 1.0f || engine::tween::IsTweening(o)) continue;
            bool waiting = false;
            // A card still listed in cardobjects_delay is due to be shown later, so fading it here
            // would reveal it too early.
            for (const ObjectDelay& d : gm.cardobjects_delay) waiting = waiting || d.go == card;
            if (!waiting) engine::tween::Fade(img, 1.0f, 0.4f);
        }
    }
}

}  // namespace

void WatchPlayer::Update() {
    GameManager* gm = GameManager::instance;
    if (gm == nullptr || busy_ || !gm->isGameStarted) return;
    if (GameCore::handEnd.ended) {
        // The hand may be over before a button is visible; until then Update returns and looks
        // again on its next call.
        const bool newMatch = shown(gm->newGameButton);
        if (newMatch || shown(gm->newHandButton)) {
            busy_ = true;
            engine::StartCoroutine(this, PressButton(newMatch));
        }
        return;
    }
    if (GameLogic::in_game_player_turn != lumora::kHumanPlayer || !gm->canTouchable) return;
    if (GameCore::canPullCard || GameCore::canThrowCard) {
        busy_ = true;
        engine::StartCoroutine(this, PlayTurn());
    }
}

engine::Routine WatchPlayer::PlayTurn() {
    co_await engine::WaitForSeconds{thinkSeconds};
    GameManager* gm = GameManager::instance;
    if (gm == nullptr || GameCore::handEnd.ended) {
        busy_ = false;
        co_return;
    }
    ++turnsPlayed;
    if (GameCore::canPullCard) {
        gm->PlayerDrawFromDeck();
        if (GameCore::handEnd.ended) {
            busy_ = false;
            co_return;
        }
        co_await engine::WaitForSeconds{thinkSeconds * 0.6f};
        gm = GameManager::instance;
        if (gm == nullptr || GameCore::handEnd.ended) {
            busy_ = false;
            co_return;
        }
    }
    lumora::selfplay::standInLayDown(stats);
    gm->RebuildRackCards();
    gm->UpdateMiddleCardPosition();
    showLaidTableCards(*gm);

    const int code = lumora::selfplay::standInChooseDiscard();
    int slot = -1;
    const auto& hand = GameLogic::playerCards[lumora::kHumanPlayer];
    // Walks from the highest slot down and keeps overwriting, so the lowest matching slot wins: a
    // code held in slots 3 and 9 gives 3. With kEmpty the loop never runs and slot stays -1, which
    // ends in the error below.
    for (int s = lumora::kHandSlots - 1; s >= 0 && code != lumora::kEmpty; --s) {
        if (hand[static_cast<size_t>(s)] == code) slot = s;
    }
    if (slot < 0 || !gm->PlayerDiscard(slot)) {
        lumora::log::error("watch: seat 0 found no card to discard");
    }
    busy_ = false;
}

engine::Routine WatchPlayer::PressButton(bool newMatch) {
    co_await engine::WaitForSeconds{buttonSeconds};
    GameManager* gm = GameManager::instance;
    if (gm == nullptr) co_return;
    ++handsFinished;
    if (newMatch) {
        ++matchesFinished;
        if (onMatchEnd) onMatchEnd();
        if (done()) co_return;  // stays busy: nothing more to press
    }
    engine::GameObject* button = (newMatch ? gm->newGameButton : gm->newHandButton).Get();
    engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
    // Released before the click, so Update is free to act on whatever the handler starts.
    busy_ = false;
    if (b && b->onClick) b->onClick();
}
