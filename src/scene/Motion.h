#pragma once
// The length of an animation the scene times itself (not one of the play speeds the
// speed option sets), as the animation option asks: unchanged with full animations,
// half with shortened ones, a flick with them off.
#include "settings/Options.h"
#include "settings/StoredKeys.h"

namespace lumora::shell {

inline float MotionSeconds(float seconds) {
    const int level = Options::Motion();
    return level == lumora::settings::kMotionFull ? seconds : seconds * Options::MotionScale(level);
}

}  // namespace lumora::shell
