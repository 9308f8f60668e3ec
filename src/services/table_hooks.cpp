// The table controller's calls into advertising (GameManager's services group).
#include "services/AdManager.h"
#include "shell/GameManager.h"

void GameManager::PreloadRewardedVideo() {
    if (AdManager::instance) AdManager::instance->RequestRewardedVideo();
}

void GameManager::ShowAd() {
    engine::Button* button = adButton.Get();
    if (button == nullptr) return;
    // One listener only, whatever was there before.
    button->onClick = [] {
        if (AdManager::instance) AdManager::instance->ShowInterstitial(AdManager::Asker::AdButton);
    };
    // The place takes presses from now on (it lets them through while it is empty).
    if (auto* hit = button->gameObject()->GetComponent<engine::Image>()) hit->raycastTarget = true;
}
