#pragma once
#include <SDL_rect.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine::sdl {

// The desktop backend: owns the engine, a resizable window with the canvas
// letterboxed into it, the renderer, sound and the platform services, and runs the
// frame loop. Construct it, build the scene, then Run().
class SdlBackend {
public:
    struct Options {
        std::string title = "Lumora";
        int width = 1280;
        int height = 720;
        bool hidden = false;  // no window on screen (benchmarks)
        bool sound = true;
        bool fullscreen = false;  // open full screen (as the player left it)
        std::string screenshotPath;    // set: save the canvas after...
        double screenshotAfter = 1.0;  // ...this many seconds, then stop
        HttpClient::Limits httpLimits;
    };

    SdlBackend();
    explicit SdlBackend(Options options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when no window or renderer could be made (the reason is logged).
    bool ok() const { return renderer_ != nullptr; }

    Engine& engine() { return engine_; }
    SdlPlatform& platform() { return platform_; }
    SdlAudio& audio() { return audio_; }
    SceneRenderer* sceneRenderer() { return scene_.get(); }
    SDL_Renderer* renderer() { return renderer_; }
    SDL_Window* window() { return window_; }

    // Runs frames until the game quits or the window closes. Returns 0, or 1 when a
    // requested screenshot could not be written.
    int Run();

    // One frame of the loop without waiting: pending events, finished downloads, the
    // engine frame, drawing (skipped when the picture has not changed).
    void Frame(double dt);
    // Hands every pending window event to the engine (Frame does this first).
    void PumpEvents();
    bool closeRequested() const { return quit_; }

    // Draws the canvas at 1920x1080 into an off-screen target and writes it as PNG.
    bool SaveScreenshot(const std::string& path);
    // The same pixels, RGBA, rows top first (empty on failure).
    std::vector<uint8_t> ReadCanvas(int& width, int& height);

    // Full screen at the desktop's resolution, or back to the window (F11, Alt+Enter).
    void ToggleFullscreen();
    bool fullscreen() const;

    // Frames actually drawn (unchanged frames are skipped).
    long long drawnFrames() const { return drawnFrames_; }
    // Run adds the wall time of every frame it runs (in ms) to `into` while it is set
    // (benchmarks); null stops it.
    void RecordFrameTimes(std::vector<double>* into) { frameTimes_ = into; }

private:
    void frame(double dt, bool pumpEvents);
    void handleEvent(const SDL_Event& e);
    void pointer(int kind, Vec2 windowPoint);
    void pause(bool paused);  // reports a change; the engine delivers it in the next frame
    void render(bool force);
    void present();  // shows what the last render drew
    void updateTextInput();
    Letterbox windowBox() const;  // window coordinates (mouse) to canvas
    Letterbox outputBox() const;  // renderer pixels to canvas

    Options options_;
    Engine engine_;
    SdlPlatform platform_;
    SdlAudio audio_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::vector<DrawItem> items_;
    uint64_t lastSignature_ = 0;
    bool forceRedraw_ = true;
    bool quit_ = false;
    bool minimised_ = false;
    bool textInputOn_ = false;
    bool mouseHeld_ = false;
    bool pauseReported_ = false;
    std::optional<long long> finger_;  // the one touch that drives the pointer
    long long drawnFrames_ = 0;
    std::vector<double>* frameTimes_ = nullptr;
    bool videoStarted_ = false;
    // Our own full screen (no window manager to make one): where the window was.
    std::optional<SDL_Rect> coverWindowed_;
};

// Whether a window manager runs that would carry out a full-screen request (true where
// it cannot be told: only X11 can be without one).
bool WindowManagerRuns(SDL_Window* window);

// Seconds per frame for a target frame rate; 0 or less means the default 60.
double FrameInterval(int framesPerSecond);

}  // namespace engine::sdl
