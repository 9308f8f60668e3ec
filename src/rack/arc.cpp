// The rack arc: the points the rack's cards stand on, across the canvas width,
// and the heights of the three rows.
#include "engine/GameObject.h"
#include "rack/Rack.h"
#include "scene/Layout.h"
#include "scene/RackArc.h"

namespace L = lumora::layout;
using engine::GameObject;

void Rack::CreateElipsLine() {
    const int width =
        static_cast<int>(frame.canvas ? frame.canvas->size().x : L::kCanvasWidth);
    const float rB = frame.heightOfReferanceImg * 0.55f * frame.scaleX;
    curve_size =
        lumora::shell::FillRackArc(width, rB, frame.show_startY, stepSize,
                                   curve_points_x.data(), curve_points_y.data(), kCurveCapacity);
}

void Rack::GetYValuesOfCards() {
    float h = L::kCardHeight;
    if (GameObject* group = playerCards.Get(); group && group->childCount() > 0) {
        h = group->GetChild(0)->size().y;
    }
    heightVariable = frame.scaleY * 0.65f * h;
    // The upper row's offset is the scene's constant, so working this out again
    // gives the same rows.
    upperLineY = frame.show_startY + L::kUpperLineOffset + 0.5f * h * frame.scaleY;
    middleLineY = upperLineY - heightVariable;
    lowerLineY = upperLineY - 2.0f * heightVariable;
}
