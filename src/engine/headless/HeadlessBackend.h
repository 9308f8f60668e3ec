#pragma once
// The backend for tests and tools: nothing is drawn, time moves only when the
// caller steps it. Owns an Engine (which becomes Engine::Current()).
//
//   engine::HeadlessBackend b;
//   ...build a scene...
//   b.Run(120.0);                 // two minutes of game time in 1/60 s frames
//   b.Click({960, 540});          // down + up at a canvas point, one frame each
//   b.Drag({100, 100}, {800, 600});
#include "engine/Engine.h"
#include "engine/Input.h"

namespace engine {

class HeadlessBackend {
public:
    explicit HeadlessBackend(double frameDt = 1.0 / 60.0);
    ~HeadlessBackend();

    Engine& engine() { return engine_; }

    // One frame of `dt` real seconds (game time follows the time scale).
    void Step(double dt);
    void Step() { Step(frameDt_); }
    // Frames of frameDt until `seconds` have passed (the last one shorter).
    void Run(double seconds);
    double frameDt() const { return frameDt_; }

    // Pointer events at canvas coordinates (y up). Each is handled in the next
    // frame; the helpers below step one frame after every event.
    void PointerDown(Vec2 p) { Input::FeedPointerDown(p); }
    void PointerMove(Vec2 p) { Input::FeedPointerMove(p); }
    void PointerUp(Vec2 p) { Input::FeedPointerUp(p); }
    void PointerCancel() { Input::FeedPointerCancel(); }
    void Click(Vec2 p);
    // Down at `from`, `steps` moves to `to`, up at `to`: one frame per event.
    void Drag(Vec2 from, Vec2 to, int steps = 10);
    void PressBack();  // down and up, one frame each
    void PressHome();
    void Type(const std::string& utf8) {
        Input::FeedText(utf8);
        Step();
    }
    void EditKey(engine::EditKey k) {
        Input::FeedEditKey(k);
        Step();
    }

private:
    Engine engine_;
    double frameDt_;
};

}  // namespace engine
