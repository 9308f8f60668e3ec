#pragma once
// Keyboard use of whatever is open over the table: the options pop-up, how to play, the
// statistics, the score board's buttons, the discard question, the quit question. The
// arrows move a focus (a frame) over the buttons and sliders a click could reach now —
// those on top where they stand — from one to its nearest neighbour in the arrow's
// direction; Enter or Space presses the focused button or starts typing in the focused
// text field; Left and Right move a focused slider. The rack's own keys (RackKeys) step aside while this is active.
#include <functional>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class PanelKeys {
public:
    // `host` is the coordinator component the updater runs on.
    explicit PanelKeys(engine::Component& host) : host(host) {}
    engine::Component& host;
    PanelKeys(const PanelKeys&) = delete;
    PanelKeys& operator=(const PanelKeys&) = delete;

    // True while something over the table takes the keys (set by the coordinator).
    std::function<bool()> active;

    struct Target {
        engine::Handle<engine::GameObject> object;  // the button's, slider's or text field's
        engine::Vec2 centre{};
        engine::Vec2 size{};
        bool slider = false;
    };

    // The updater that reads the keys every frame, on `canvas`.
    void Build(engine::GameObject* canvas);
    // Per frame: the keys of this frame, then the frame follows the focus.
    void Frame();
    // The buttons and sliders a click could reach now, top to bottom, left to right.
    std::vector<Target> Targets() const;
    // The focused control (once a key was pressed while active); null before.
    engine::GameObject* Focused() const { return focus_.Get(); }

    // The key actions.
    void MoveFocus(int dx, int dy);
    void Activate();

private:
    void placeFrame(const std::vector<Target>& targets);
    engine::Handle<engine::GameObject> canvas_;
    engine::Handle<engine::GameObject> focus_;
    engine::Handle<engine::GameObject> frame_;
};
