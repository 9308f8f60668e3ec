// The table controller's calls into advertising (GameManager's services group).
#include "services/AdManager.h"
#include "shell/GameManager.h"

void GameManager::PreloadRewardedVideo() {
    if (AdManager::instance) AdManager::instance->RequestRewardedVideo();
}
