// GameManager's match-setup group: the options, the start of a match or hand and
// the clean-up before the next one.
#include "core/GameCore.h"
#include "shell/GameManager.h"

void GameManager::StartNewGame() {
    lumora::GameCore::StartNewGame();
    InitGame();
}
void GameManager::StartNewHand() {
    lumora::GameCore::StartNewHand();
    InitGame();
}
void GameManager::InitGame() {}
void GameManager::RestartGame() {}
void GameManager::LoadNewHand() {}
void GameManager::OnGameStarted() {}
void GameManager::SetGameLenght() {}
void GameManager::SetGameFinishCount(int) {}
void GameManager::SetKatlamali() {}
void GameManager::SetKatlamasiz() {}
void GameManager::SetDefaultGameLenght() {}
void GameManager::SetDefaultGameFinishCount(int) {}
void GameManager::SetGameModeOnStartOfTheGame() {}
void GameManager::FindTheGameMode() {}
void GameManager::SetGameTurnText() {}
void GameManager::SendWarningOnStartOfTheGame() {}
void GameManager::UpdateTotalDeckCardsOnStartOfGame() {}
void GameManager::UpdateCoins(int) {}
void GameManager::GiveGostergeCardToPlayer() {}
void GameManager::WritePointsLabel(int) {}
void GameManager::ShowBotNames() {}
