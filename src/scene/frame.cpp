// The table's frame (TableFrame): the rack arc's points, the pop-up's layer, the
// stored handedness and the fireworks.
#include <algorithm>
#include <cmath>

#include "engine/Platform.h"
#include "engine/Store.h"
#include "scene/Effects.h"
#include "scene/RackArc.h"
#include "scene/TableFrame.h"
#include "settings/StoredKeys.h"

namespace keys = lumora::settings::keys;
using engine::GameObject;

namespace lumora::shell {

int FillRackArc(int width, float rB, float topY, int stepSize, float* xs, float* ys, int capacity) {
    if (width <= 0 || capacity <= 0) return 0;
    const int a = width / 2;
    // A screen narrower than stepSize would give a step of 0 and never end.
    const int step = std::max(1, width / std::max(1, stepSize));
    int n = 0;
    for (int b = -a; b < a && n < capacity; b += step) {
        const float fb = static_cast<float>(b);
        const float fa = static_cast<float>(a);
        xs[n] = static_cast<float>(a + b);
        ys[n] = std::sqrt(std::max(0.0f, 1.0f - (fb * fb) / (fa * fa))) * rB + (topY - rB);
        ++n;
    }
    return n;
}

}  // namespace lumora::shell

void TableFrame::SetSiblingIndexOfPopUpPanel() {
    if (GameObject* panel = popUpPanel.Get()) panel->SetAsLastSibling();
}

bool TableFrame::IsLeftHanded() const {
    return engine::Storage().GetString(keys::HandOfPlayer) == "LeftHanded";
}

void TableFrame::ResetFireworks() {
    if (FireworksSpawner* spawner = fireworksSpawner.Get()) spawner->Reset();
}
