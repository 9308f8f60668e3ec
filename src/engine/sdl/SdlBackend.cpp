#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/WindowMode.h"
#include "engine/sdl/Png.h"
#include "log/Log.h"

namespace engine::sdl {
namespace {

enum PointerKind { kDown, kMove, kUp };

// The game's one seedable random source, installed with the other services.
GameRandomSource& gameRandom() {
    static GameRandomSource source;
    return source;
}

bool takesText(const GameObject* object) {
    if (!object) return false;
    for (const auto& c : object->components()) {
        if (dynamic_cast<const ITextInputHandler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

// Whether the renderer draws through an OpenGL that is itself a CPU rasteriser.
bool softwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (text.find(soft) != std::string::npos) return true;
    }
    return false;
}

// No GPU device node at all: OpenGL could only be emulated on the CPU, so there is no
// point in paying for a GL context (a tenth of a second) just to find that out.
bool noGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec)) {
        return false;
    }
    return !std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return false;
#endif
}

constexpr const char* kNoDisplay =
    "no display: set DISPLAY or WAYLAND_DISPLAY to a running X server or Wayland "
    "compositor (or play without a window with --headless)";

// The video driver asked for by name (SDL_VIDEODRIVER), if any.
const char* askedDriver() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && *asked ? asked : nullptr;
}

bool named(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// The video drivers worth trying, in SDL's own order: on X11/Wayland desktops those whose
// display the environment names; elsewhere (or with a driver asked for) SDL's choice.
// Empty: no display at all.
std::string namedWindowSystems() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (askedDriver()) return askedDriver();
    std::string systems;
    if (named("DISPLAY")) systems = "x11";
    if (named("WAYLAND_DISPLAY")) systems += systems.empty() ? "wayland" : ",wayland";
    return systems;
#else
    return askedDriver() ? askedDriver() : "any";
#endif
}

// SDL's drivers that draw nowhere; fine only when asked for by name (tools, tests).
bool invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0 &&
        SDL_strcasecmp(driver, "evdev") != 0) {
        return false;
    }
    const char* asked = askedDriver();
    return !asked || SDL_strcasecmp(asked, driver) != 0;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager following the desktop conventions names its check window on the
    // root window. libX11 is already loaded by SDL; it is only looked up here.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using DefaultRoot = Window (*)(Display*);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    auto defaultRoot = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(x11, "XDefaultRootWindow"));
    auto getProperty = reinterpret_cast<GetProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    auto xFree = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
    bool runs = true;
    if (internAtom && defaultRoot && getProperty && xFree) {
        Display* display = info.info.x11.display;
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        runs = false;
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (getProperty(display, defaultRoot(display), check, 0, 1, False, XA_WINDOW, &type,
                            &format, &count, &after, &data) == Success) {
                runs = data && count == 1;
            }
            if (data) xFree(data);
        }
    }
    SDL_UnloadObject(x11);
    return runs;
#else
    return true;
#endif
}

double FrameInterval(int framesPerSecond) {
    if (framesPerSecond <= 0) framesPerSecond = 60;
    return 1.0 / std::min(framesPerSecond, 1000);
}

SdlBackend::SdlBackend() : SdlBackend(Options{}) {}

SdlBackend::SdlBackend(Options options)
    : options_(std::move(options)), platform_(options_.httpLimits) {
    // Touches drive the pointer themselves; no second, synthesised mouse press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const std::string systems = namedWindowSystems();
    if (systems.empty()) {
        lumora::log::error(kNoDisplay);
        return;
    }
    // Only the window systems the environment names are tried: SDL would otherwise
    // probe the others too (printing their complaints) and end on its invisible driver.
#if defined(__linux__) && !defined(__ANDROID__)
    if (!askedDriver()) SDL_SetHint(SDL_HINT_VIDEODRIVER, systems.c_str());
#endif
    // A display that is named but refuses one connection (a server still starting, or
    // busy) is tried twice more before the game gives up on it.
    int init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    for (int retry = 0; init != 0 && retry < 2; ++retry) {
        SDL_Delay(100);
        init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    if (init != 0) {
        lumora::log::error(askedDriver() ? std::string("no video: ") + SDL_GetError()
                                         : std::string(kNoDisplay) + " [" + SDL_GetError() + "]");
        return;
    }
    videoStarted_ = true;
    if (invisibleDriver()) {
        // No display could be opened and SDL fell back to a driver that shows nothing:
        // a window nobody sees would run until killed.
        lumora::log::error(kNoDisplay);
        return;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options_.width, 160), std::max(options_.height, 90), flags);
    if (!window_) {
        lumora::log::error(std::string("no window: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        driver && SDL_strcasecmp(driver, "software") == 0 &&
        !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
        // Asked for the software renderer (SDL_RENDER_DRIVER=software): without this SDL
        // still opens an OpenGL context to judge the window's framebuffer, which loads
        // the GL driver stack (with Mesa's CPU rasteriser some 90 MB) and keeps it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (noGpuDevice() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // Off-screen targets are needed for screenshots; any renderer that has them will do.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        lumora::log::error(std::string("no renderer: ") + SDL_GetError());
        return;
    }
    if (softwareGl(renderer_) && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // OpenGL emulated on the CPU (Xvfb, virtual machines) costs far more than SDL's own
        // software renderer, which also redraws only what changed.
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            lumora::log::error(std::string("no renderer: ") + SDL_GetError());
            return;
        }
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        lumora::log::info(std::string("renderer: ") + info.name);
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    engine_.SetScreenSize(w, h);
    platform_.SetWindow(window_);
    if (options_.sound) audio_.OpenInBackground();
    SetPlatform({&gameRandom(), &platform_, &platform_, &platform_, &audio_});
    SDL_StopTextInput();  // on only while a text field is selected (keeps IMEs quiet)
    // The game's full-screen option reaches the window through the engine.
    SetWindowMode({[this] { return fullscreen(); },
                   [this](bool on) {
                       if (fullscreen() != on) ToggleFullscreen();
                   }});
    if (options_.fullscreen && !options_.hidden) ToggleFullscreen();
}

SdlBackend::~SdlBackend() {
    SetWindowMode({});
    ResetPlatform();
    scene_.reset();
    audio_.Close();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit();
}

Letterbox SdlBackend::windowBox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::Fit(w, h);
}

Letterbox SdlBackend::outputBox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::Fit(w, h);
}

int SdlBackend::Run() {
    if (!ok()) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    bool first = true;
    int status = 0;
    while (!quit_ && !engine_.quitRequested()) {
        double interval = FrameInterval(Time::targetFrameRate());
        if (minimised_) interval = std::max(interval, 0.1);  // nothing to show: tick slowly
        const auto step =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
        // The first frame is drawn at once: nothing is on the screen yet.
        if (!first) next += step;
        auto now = Clock::now();
        if (next < now - step) next = now;  // far behind (a stall): do not rush to catch up
        // Sleep in the event wait until the frame is due, handling events as they come.
        SDL_Event event;
        while (true) {
            while (SDL_PollEvent(&event)) handleEvent(event);
            now = Clock::now();
            // A pause is handled at once: the system may stop the app soon after.
            if (now >= next || quit_ || pauseReported_) break;
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            if (ms < 1) break;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) handleEvent(event);
        }
        const double dt = first ? 0.0 : std::chrono::duration<double>(now - last).count();
        first = false;
        last = now;
        // A long stall (a dragged window, a debugger) must not make tweens jump. The
        // events were all taken just now: asking the display again costs a round of reads.
        frame(std::min(dt, 0.25), false);
        if (frameTimes_) {
            frameTimes_->push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - now).count());
        }
        if (!options_.screenshotPath.empty() && Time::unscaledTime() >= options_.screenshotAfter) {
            if (!SaveScreenshot(options_.screenshotPath)) status = 1;
            return status;
        }
    }
    // The game ended itself before the screenshot was due (a --matches run reaching its
    // last score board): its last picture is the one asked for.
    if (!options_.screenshotPath.empty() && engine_.quitRequested() && !quit_) {
        if (!SaveScreenshot(options_.screenshotPath)) status = 1;
    }
    return status;
}

bool SdlBackend::fullscreen() const {
    return window_ &&
           (coverWindowed_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) return;
    if (coverWindowed_) {
        // Back from our own full screen to where the window was.
        const SDL_Rect was = *coverWindowed_;
        coverWindowed_.reset();
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, was.w, was.h);
        SDL_SetWindowPosition(window_, was.x, was.y);
    } else if (!fullscreen() && !WindowManagerRuns(window_)) {
        // Full screen is the window manager's job; with none to do it the window would
        // stay as it is while SDL draws for the whole display (a cropped view). So the
        // window itself is made to cover the display.
        SDL_Rect was{};
        SDL_GetWindowPosition(window_, &was.x, &was.y);
        SDL_GetWindowSize(window_, &was.w, &was.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) {
            lumora::log::warning(std::string("full screen: ") + SDL_GetError());
            return;
        }
        coverWindowed_ = was;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        const Uint32 mode = fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (SDL_SetWindowFullscreen(window_, mode) != 0) {
            lumora::log::warning(std::string("full screen: ") + SDL_GetError());
            return;
        }
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    engine_.SetScreenSize(w, h);
    forceRedraw_ = true;
    NotifyFullscreenChanged(fullscreen());
}

void SdlBackend::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlBackend::Frame(double dt) {
    frame(dt, true);
}

void SdlBackend::frame(double dt, bool pumpEvents) {
    if (!ok()) return;
    updateTextInput();
    if (pumpEvents) PumpEvents();
    platform_.Pump();  // finished downloads answer on the main thread, before the frame
    audio_.Poll();
    pauseReported_ = false;
    engine_.Frame(dt);
    render(false);
    scene_->EndFrame();
}

void SdlBackend::render(bool force) {
    engine_.CollectDrawList(items_);
    const uint64_t signature = SceneRenderer::Signature(items_);
    if (minimised_) return;
    // An unchanged picture is not drawn again: an idle table costs almost nothing.
    if (!force && !forceRedraw_ && signature == lastSignature_) return;
    lastSignature_ = signature;
    const bool incremental = scene_->software() && !forceRedraw_;
    forceRedraw_ = false;
    if (!scene_->Render(items_, outputBox(), incremental)) return;
    present();
    if (++drawnFrames_ == 1 && std::getenv("LUMORA_FIRST_FRAME_STAMP")) {
        // For the start-up benchmark: when the first picture reached the screen, as
        // wall-clock time, so a script can subtract the moment it started the process.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "first frame presented at %lld us\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    }
}

void SdlBackend::present() {
    // The software renderer draws straight into the window surface, and its present sends
    // all of it to the display. Sending just the areas drawn shows the same picture, as the
    // rest of the window already holds the previous frame.
    const auto& areas = scene_->lastAreas();
    if (scene_->software() && !areas.empty() && SDL_RenderFlush(renderer_) == 0 &&
        SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size())) ==
            0) {
        return;
    }
    SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> SdlBackend::ReadCanvas(int& width, int& height) {
    width = static_cast<int>(kCanvasWidth);
    height = static_cast<int>(kCanvasHeight);
    std::vector<uint8_t> pixels;
    if (!ok()) return pixels;
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        lumora::log::error(std::string("screenshot target: ") + SDL_GetError());
        return pixels;
    }
    SDL_SetRenderTarget(renderer_, target);
    engine_.CollectDrawList(items_);
    scene_->Render(items_, Letterbox{}, false);
    pixels.resize(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             width * 4) != 0) {
        lumora::log::error(std::string("screenshot read: ") + SDL_GetError());
        pixels.clear();
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    forceRedraw_ = true;  // the window's own picture is drawn afresh next frame
    return pixels;
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = ReadCanvas(w, h);
    if (pixels.empty()) return false;
    if (!WritePng(path, pixels.data(), w, h)) {
        lumora::log::error("screenshot " + path + ": " + std::strerror(errno));
        return false;
    }
    lumora::log::info("screenshot written: " + path);
    return true;
}

void SdlBackend::updateTextInput() {
    const bool wanted = takesText(Input::Selected());
    if (wanted == textInputOn_) return;
    textInputOn_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlBackend::pointer(int kind, Vec2 windowPoint) {
    const Vec2 canvas = windowBox().ToCanvas(windowPoint);
    switch (kind) {
        case kDown:
            Input::FeedPointerDown(canvas);
            break;
        case kMove:
            Input::FeedPointerMove(canvas);
            break;
        case kUp:
            Input::FeedPointerUp(canvas);
            break;
    }
}

void SdlBackend::pause(bool paused) {
    if (IsPaused() == paused) return;
    NotifyPause(paused);
    pauseReported_ = true;  // run the frame that delivers it without waiting
}

void SdlBackend::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            mouseHeld_ = false;
            finger_.reset();
            pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(renderer_, &w, &h);
                    engine_.SetScreenSize(w, h);
                    forceRedraw_ = true;
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                    forceRedraw_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    mouseHeld_ = false;
                    finger_.reset();
                    pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    forceRedraw_ = true;
                    pause(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press can never be released into a window that lost focus. The
                    // pause ends it in the engine (the game's pause handler drops a
                    // dragged card); a cancel on top would end the drag twice.
                    mouseHeld_ = false;
                    finger_.reset();
                    pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    pause(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                finger_)
                break;
            mouseHeld_ = true;
            pointer(kDown, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseHeld_)
                break;
            mouseHeld_ = false;
            pointer(kUp, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
            pointer(kMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the pointer until it lifts; others are ignored.
            if (e.type == SDL_FINGERDOWN && !finger_ && !mouseHeld_) {
                finger_ = static_cast<long long>(e.tfinger.fingerId);
            }
            if (!finger_ || *finger_ != static_cast<long long>(e.tfinger.fingerId)) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            const Vec2 p{e.tfinger.x * w, e.tfinger.y * h};
            if (e.type == SDL_FINGERDOWN) {
                pointer(kDown, p);
            } else if (e.type == SDL_FINGERMOTION) {
                pointer(kMove, p);
            } else {
                pointer(kUp, p);
                finger_.reset();
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
            if (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                // The desktop's full-screen keys; never passed on to a text field.
                if (down && !e.key.repeat) ToggleFullscreen();
                break;
            }
            std::optional<Key> gameKey;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) gameKey = Key::Back;
            if (key == SDLK_HOME || key == SDLK_AC_HOME) gameKey = Key::Home;
            // The play keys; while a text field takes the typing they are its own.
            if (!textInputOn_) {
                if (key == SDLK_LEFT) gameKey = Key::Left;
                if (key == SDLK_RIGHT) gameKey = Key::Right;
                if (key == SDLK_UP) gameKey = Key::Up;
                if (key == SDLK_DOWN) gameKey = Key::Down;
                if (enter) gameKey = Key::Enter;
                if (key == SDLK_SPACE) gameKey = Key::Space;
                if (key == SDLK_d) gameKey = Key::D;
                if (key == SDLK_p) gameKey = Key::P;
            }
            if (gameKey && !e.key.repeat) {
                if (down) {
                    Input::FeedKeyDown(*gameKey);
                } else {
                    Input::FeedKeyUp(*gameKey);
                }
            }
            if (!down || !textInputOn_) break;
            // Editing keys go to the selected text field (repeats included).
            switch (key) {
                case SDLK_BACKSPACE:
                    Input::FeedEditKey(EditKey::Backspace);
                    break;
                case SDLK_DELETE:
                    Input::FeedEditKey(EditKey::Delete);
                    break;
                case SDLK_LEFT:
                    Input::FeedEditKey(EditKey::Left);
                    break;
                case SDLK_RIGHT:
                    Input::FeedEditKey(EditKey::Right);
                    break;
                case SDLK_HOME:
                    Input::FeedEditKey(EditKey::LineStart);
                    break;
                case SDLK_END:
                    Input::FeedEditKey(EditKey::LineEnd);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    Input::FeedEditKey(EditKey::Enter);
                    break;
                case SDLK_a:
                    if (e.key.keysym.mod & KMOD_CTRL) Input::FeedEditKey(EditKey::SelectAll);
                    break;
                case SDLK_v:
                    // Pasted text arrives as typed text; the field applies its limits.
                    if ((e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                        if (char* pasted = SDL_GetClipboardText()) {
                            Input::FeedText(pasted);
                            SDL_free(pasted);
                        }
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (textInputOn_) Input::FeedText(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
