#pragma once
// The scene's coordinator and its table, found in the scene: tests build one table
// scene at a time and reach it here rather than through a handle of their own.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shell/GameManager.h"

namespace lumora::testing {

// The coordinator in the scene, or null.
inline GameManager* LiveGame() {
    engine::GameObject* root = engine::Engine::Current().Root();
    return root ? root->GetComponentInChildren<GameManager>(true) : nullptr;
}
// Its table (with none in the scene, a table of a match not started).
inline lumora::Table& LiveTable() {
    static lumora::Table none;
    GameManager* gm = LiveGame();
    return gm ? gm->table : none;
}
inline lumora::Table::Hand& LiveHand(int seat) {
    return LiveTable().playerCards[static_cast<size_t>(seat)];
}
inline auto& LivePile() { return LiveTable().droppedCards; }

}  // namespace lumora::testing
