#pragma once
#include <string>

#include "engine/GameObject.h"

namespace lumora::demo {

// The engine demo: sprites that move, rotate and fade in a sequence, a looping
// back-and-forth arrow, a draggable card, a button that plays a sound, a volume
// slider, a text field and Turkish text. All art is drawn by code.
struct DemoOptions {
    // Extra load for the frame-cost benchmark: the scene is filled up to these
    // totals (0 leaves the plain demo).
    int images = 0;
    int texts = 0;
    int tweens = 0;
    // A fanned rack of this many cards standing at fixed angles, half as many
    // tilted discards, and a card sliding back and forth over the rack.
    int rack = 0;
};

struct DemoScene {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::GameObject> draggableCard;
    engine::Handle<engine::GameObject> button;
    engine::Handle<engine::GameObject> slider;
    engine::Handle<engine::GameObject> inputField;
    engine::Handle<engine::GameObject> arrow;
    engine::Handle<engine::GameObject> headline;  // the Turkish sentence
};

// The headline of the demo, drawn large in the middle of the table.
inline constexpr const char* kDemoHeadline = "İşler kart attınız!!!";

// Builds the scene under the current engine's root (sprites go to its registry).
DemoScene BuildDemoScene(const DemoOptions& options = {});

// Counts of what the current scene draws and animates.
int CountImages();
int CountTexts();

}  // namespace lumora::demo
