// GameManager's hand-end group: scoring the hand, the result, the coins and the
// buttons to the next hand or a new match.
#include "shell/GameManager.h"

void GameManager::OnFinishAction(int, int, float) {}
engine::Routine GameManager::FinishGame(int, int, float) {
    co_return;
}
void GameManager::OnGameWinEvent() {}
void GameManager::OnGameLoseEvent() {}
void GameManager::OnGameDrawEvent() {}
engine::Routine GameManager::ShowInterstitialIfLoaded() {
    co_return;
}
