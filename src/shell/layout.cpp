// GameManager's layout group: card objects and pictures, the rack arc, the
// indicator card, the deck, the hint arrow and left-handed mirroring.
#include "shell/GameManager.h"

void GameManager::CreateCardsForAll() {}
void GameManager::CreateCardSprites() {}
void GameManager::CreateElipsLine() {}
void GameManager::GetYValuesOfCards() {}
void GameManager::CreateGostergeCard() {}
void GameManager::InitDeck() {}
void GameManager::SetSiblingIndexOfAdImage() {}
void GameManager::SetSiblingIndexOfPopUpPanel() {}
void GameManager::SetHandOrientationOnStart() {}
void GameManager::SetLeftHanded() {}
void GameManager::SetRightHanded() {}
void GameManager::ChangeHand(bool) {}
void GameManager::OpenCardsThrowBG(bool) {}
void GameManager::CloseCardsThrowBG() {}
void GameManager::OpenPullCardAnimation(bool) {}
void GameManager::SetDiscardPileReceivesHits(bool) {}
std::string GameManager::GetBotNameLabel(int playerID) const {
    return "AI_" + std::to_string(playerID);
}
void GameManager::SetBotNameLabel(int, const std::string&) {}
bool GameManager::GetTableCardPosition(int, int, float&, float&) const {
    return false;
}
