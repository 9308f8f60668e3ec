#pragma once
// The browser backend: owns the engine, draws its draw list on the page's canvas
// (letterboxed like the desktop window), feeds it the page's pointer, touch and key
// events, plays Web Audio and runs the frame loop on the browser's animation frames.
// A hidden tab pauses the game as the pause handler does on the desktop.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Letterbox.h"
#include "engine/Math.h"
#include "engine/web/WebPlatform.h"

namespace engine {
class Sprite;
}

namespace engine::web {

using engine::Letterbox;

// A number that changes whenever the picture the list would draw changes.
uint64_t DrawSignature(const std::vector<DrawItem>& items);

class WebBackend {
public:
    struct Options {
        WebPlatform::Limits httpLimits;
    };

    WebBackend();
    explicit WebBackend(Options options);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    Engine& engine() { return engine_; }
    WebPlatform& platform() { return platform_; }
    WebAudio& audio() { return audio_; }

    // Finished downloads, then one engine frame of `dt` seconds, nothing drawn.
    void Step(double dt);
    // Draws the canvas unless the picture is the one already shown (or `force`).
    void Draw(bool force = false);
    // Step and Draw: one frame of the game in real time.
    void Frame(double dt);

    // Calls `tick` on every animation frame with the seconds since the previous one
    // (0 the first time and after a hidden tab comes back, at most 0.25) until it
    // returns false or the game quits. Without a tick the game plays in real time.
    void Run(std::function<bool(double dt)> tick = {});

    long long drawnFrames() const { return drawnFrames_; }
    double firstFrameMs() const { return firstFrameMs_; }

    // The page's events (library_lumora.js, through the exported functions).
    void OnPointer(int kind, float x, float y);
    void OnKey(int code, bool down, bool repeat);
    bool OnText(const char* utf8);
    void OnVisibility(bool hidden);
    void OnResize(int width, int height);
    bool OnAnimationFrame(double timeMs);

private:
    void upload(const Sprite& sprite);
    void stopped();     // the loop has ended
    void forgetIdle();  // lets go of the pictures not drawn for a while

    Options options_;
    Engine engine_;
    WebPlatform platform_;
    WebAudio audio_;
    int width_ = 1;
    int height_ = 1;
    std::vector<DrawItem> items_;
    std::vector<double> commands_;
    std::vector<uint8_t> pixels_;
    struct Uploaded {
        uint64_t version = 0;     // of the pixels on the page
        long long lastDrawn = 0;  // in drawn frames
    };
    std::unordered_map<uint64_t, Uploaded> uploaded_;  // by sprite id
    uint64_t lastSignature_ = 0;
    bool forceRedraw_ = true;
    bool hidden_ = false;
    bool typing_ = false;  // the page's text box has the focus
    double lastTimeMs_ = -1.0;
    long long drawnFrames_ = 0;
    double firstFrameMs_ = 0.0;
    std::function<bool(double)> tick_;
    bool running_ = false;
};

}  // namespace engine::web
