#include "engine/headless/HeadlessBackend.h"

#include <algorithm>

namespace engine {

HeadlessBackend::HeadlessBackend(double frameDt) : frameDt_(frameDt > 0.0 ? frameDt : 1.0 / 60.0) {}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Step(double dt) {
    engine_.Frame(dt);
}

void HeadlessBackend::Run(double seconds) {
    // Whole frames, the remainder in a last short one, so the total is exact.
    // The small slack keeps 0.3 / 0.1 from counting as 2 frames and a sliver.
    long long frames = static_cast<long long>(seconds / frameDt_ + 1e-9);
    for (long long i = 0; i < frames; ++i) engine_.Frame(frameDt_);
    double rest = seconds - static_cast<double>(frames) * frameDt_;
    if (rest > 1e-9) engine_.Frame(rest);
}

void HeadlessBackend::Click(Vec2 p) {
    PointerDown(p);
    Step();
    PointerUp(p);
    Step();
}

void HeadlessBackend::Drag(Vec2 from, Vec2 to, int steps) {
    steps = std::max(1, steps);
    PointerDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        PointerMove(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    PointerUp(to);
    Step();
}

void HeadlessBackend::PressBack() {
    Input::FeedKeyDown(Key::Back);
    Step();
    Input::FeedKeyUp(Key::Back);
    Step();
}

void HeadlessBackend::PressHome() {
    Input::FeedKeyDown(Key::Home);
    Step();
    Input::FeedKeyUp(Key::Home);
    Step();
}

}  // namespace engine
