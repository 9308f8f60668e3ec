// The table scene built by code (no scene file): one function per area.
#include "shell/GameManager.h"
#include "shell/TableScene.h"

namespace lumora::shell {

GameManager* BuildTableScene(const TableSceneOptions& options) {
    engine::GameObject* root = engine::GameObject::Create("GameManager");
    GameManager* gm = root->AddComponent<GameManager>();
    (void)options;
    return gm;
}

}  // namespace lumora::shell
