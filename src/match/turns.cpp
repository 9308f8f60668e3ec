// GameManager's turns group: the computer players' turns, the discard flight,
// passing the turn on, and the warning line.
#include "localization/LocalizationManager.h"
#include "shell/GameManager.h"

void GameManager::InvokePlayBot() {}
void GameManager::PlayBotHand() {}
engine::Routine GameManager::DelayTime(engine::Handle<engine::GameObject>, float) {
    co_return;
}
void GameManager::NextPlayerMove(engine::Handle<engine::GameObject>, int) {}
void GameManager::SetWarning(const std::string&) {}
engine::Routine GameManager::WaitForWarning() {
    co_return;
}
std::string GameManager::GetLocalizedText(const std::string& key) const {
    return LocalizationManager::Localize(key);
}
