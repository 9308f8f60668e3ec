// The table's frame (TableFrame), its effects: the fireworks of a won match.
#include "scene/Effects.h"
#include "shell/GameManager.h"

void TableFrame::ResetFireworks() {
    if (FireworksSpawner* spawner = fireworksSpawner.Get()) spawner->Reset();
}
