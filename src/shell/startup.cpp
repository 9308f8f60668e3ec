// GameManager's start-up group: what runs when the table controller starts.
#include "core/GameCore.h"
#include "shell/GameManager.h"

// The start animation is not there yet: go straight to the deal. Replacing this
// one function is enough to put an animation in front of every hand.
void GameManager::PlayStartAnimation() {
    AfterStartAnimation();
}

void GameManager::AfterStartAnimation() {
    isGameStarted = true;
    if (lumora::GameCore::numOfPlayedGame == 0) {
        StartNewGame();
    } else {
        StartNewHand();
    }
}
