// GameManager's start-up group: what the table controller does when the scene
// starts, and the hand-over from the start animation to the match.
#include <string>

#include "core/GameCore.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"

void GameManager::Start() {
    ReadCanvasScale();
    MoveHandEndButtons(false);
    ClearTweens();
    SetAudioOnStartOfTheGame();
    LoadMyPrefs();
    engine::Time::SetTargetFrameRate(60);
    if (startFirstHand) PlayStartAnimation();
}

// There is no start animation yet: go straight to the deal. Replacing this one
// function puts an animation in front of every hand.
void GameManager::PlayStartAnimation() {
    AfterStartAnimation();
}

void GameManager::AfterStartAnimation() {
    lumora::GameCore::isGameServicesLoaded = true;
    if (engine::GameObject* d = deck.Get()) {
        if (auto* img = d->GetComponent<engine::Image>()) img->raycastTarget = true;
    }
    isGameStarted = true;
    if (engine::GameObject* marker = engine::GameObject::FindGlobal("OnAnimationStartPosition")) {
        marker->SetActive(false);
    }
    if (engine::Text* t = coinText.Get()) t->text = std::to_string(newTotalCoin);
    if (lumora::GameCore::numOfPlayedGame != 0) {
        StartNewHand();
    } else {
        StartNewGame();
    }
}

void GameManager::ClearTweens() {
    engine::tween::KillAll();
    engine::tween::SetCapacity(300, 300);
}

void GameManager::ReadCanvasScale() {
    if (engine::GameObject* c = canvas.Get()) {
        scaleX = c->localScale().x;
        scaleY = c->localScale().y;
    }
    heightOfReferanceImg = lumora::layout::kReferenceImageHeight;
}
