// GameManager's effects group: the turn marker and the fireworks of a won match.
#include <string>

#include "engine/Tween.h"
#include "log/Log.h"
#include "shell/Effects.h"
#include "shell/GameManager.h"

using engine::GameObject;
using engine::Vec2;

void GameManager::TurnAnimationActivator() {
    const int turn = shownTurn;
    if (turn < 0 || turn > 3) return;
    const engine::Handle<GameObject> markers[4] = {turn_Animation_Player, turn_Animation_AI_1,
                                                   turn_Animation_AI_2, turn_Animation_AI_3};
    for (int p = 0; p < 4; ++p) {
        if (GameObject* m = markers[p].Get()) {
            // Only a change is applied, so a marker that is already right is not touched.
            if (m->activeSelf() != (p == turn)) m->SetActive(p == turn);
        }
    }
    if (!(activeTurnAnimation == markers[turn])) {
        lumora::log::debug("turn marker: player " + std::to_string(turn));
    }
    activeTurnAnimation = markers[turn];
}

void GameManager::ResetFireworks() {
    if (FireworksSpawner* spawner = fireworksSpawner.Get()) spawner->Reset();
}

namespace {

void bob(const engine::Handle<GameObject>& marker, Vec2 step) {
    GameObject* m = marker.Get();
    if (!m) return;
    engine::tween::Kill(m);
    engine::tween::Move(m, m->position() + step, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

void GameManager::AnimateTurnAnimationPlayer() {
    bob(activeTurnAnimation, {0, -50});
}

void GameManager::AnimateTurnAnimationAI_1() {
    bob(activeTurnAnimation, {30, 0});
}

void GameManager::AnimateTurnAnimationAI_2() {
    bob(activeTurnAnimation, {0, 30});
}

void GameManager::AnimateTurnAnimationAI_3() {
    bob(activeTurnAnimation, {-30, 0});
}
