// GameManager's effects group: the fireworks of a won match.
#include "shell/Effects.h"
#include "shell/GameManager.h"

void GameManager::ResetFireworks() {
    if (FireworksSpawner* spawner = fireworksSpawner.Get()) spawner->Reset();
}
