#pragma once
#include <algorithm>

#include "engine/Math.h"

namespace engine {

// Where the 1920x1080 canvas sits on a screen (a window, a page's canvas): scaled to
// fit, centred, bars around. Every backend places it the same way.
struct Letterbox {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    static Letterbox Fit(int width, int height) {
        Letterbox box;
        if (width <= 0 || height <= 0) return box;
        box.scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
        box.offsetX = (width - kCanvasWidth * box.scale) * 0.5f;
        box.offsetY = (height - kCanvasHeight * box.scale) * 0.5f;
        return box;
    }
    // Canvas (y up) to screen pixels (y down) and back.
    Vec2 ToScreen(Vec2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + (kCanvasHeight - canvas.y) * scale};
    }
    Vec2 ToCanvas(Vec2 screen) const {
        return {(screen.x - offsetX) / scale, kCanvasHeight - (screen.y - offsetY) / scale};
    }
};

}  // namespace engine
