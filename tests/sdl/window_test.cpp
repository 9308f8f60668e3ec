// The backend's event handling on a real (hidden) window: run under Xvfb by
// screenshot_test.sh. Events are pushed into SDL's queue as the window system would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "ServerWindow.h"
#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Tween.h"
#include "engine/WindowMode.h"
#include "engine/sdl/SdlBackend.h"

using engine::Vec2;

namespace {

// The handlers store plain copies of the positions, so a test can read them after the frame that
// delivered the events. Drag ends and cancels are counted apart from releases, which lets a test
// tell in which way a gesture finished.
struct Recorder : engine::Component,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler,
                  engine::IDragHandler,
                  engine::IEndDragHandler,
                  engine::ICancelHandler {
    std::vector<Vec2> downs, ups, drags;
    int cancels = 0, dragEnds = 0;
    void OnPointerDown(engine::PointerEventData& e) override { downs.push_back(e.position); }
    void OnPointerUp(engine::PointerEventData& e) override { ups.push_back(e.position); }
    void OnDrag(engine::PointerEventData& e) override { drags.push_back(e.position); }
    void OnEndDrag(engine::PointerEventData&) override { ++dragEnds; }
    void OnCancel(engine::PointerEventData&) override { ++cancels; }
};

// Each test gets a new fixture, so the recorded lists start empty and no press from one test
// counts in another. The body pushes events, runs a frame and then reads recorder_. target_ and
// recorder_ are plain pointers that the fixture never deletes.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test touches the null
        // backend_.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        engine::sdl::SdlBackend::Options options;
        options.width = 960;  // half the canvas: window pixels are canvas units / 2
        options.height = 540;
        options.hidden = true;
        options.sound = false;
        backend_ = std::make_unique<engine::sdl::SdlBackend>(options);
        ASSERT_TRUE(backend_->ok());
        SDL_SetWindowSize(backend_->window(), 960, 540);
        target_ = engine::GameObject::Create("Target");
        // With its centre at (960, 540) this size spans the whole 1920 by 1080 canvas, so a press
        // at (200, 980) finds the target as surely as one in the middle.
        target_->SetSize({1920, 1080});
        target_->SetPosition({960, 540});
        target_->AddComponent<engine::Image>();
        recorder_ = target_->AddComponent<Recorder>();
        // This first frame passes no time, so a test's clock starts with its own frames.
        backend_->Frame(0);
    }

    // The event is taken by value, so a caller may change its own copy and push it again. SDL
    // answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error. A failed ASSERT leaves just this helper, not the test that called it.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Positions are window pixels with y down, as SDL reports them. Motion and button events use
    // different members of the SDL_Event union, so the fields filled in must follow the type.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // The motion says that the left button is down, as a real drag would.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // The zeroed event carries no modifiers, so this is a bare key press or release. Use
    // keyWithMod for combinations.
    void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        push(e);
    }
    // Pushed events wait in SDL's queue until a frame takes them, so expectations on the recorder
    // come after this call.
    void frame() { backend_->Frame(1.0 / 60); }

    std::unique_ptr<engine::sdl::SdlBackend> backend_;
    engine::GameObject* target_ = nullptr;
    Recorder* recorder_ = nullptr;
};

// Half a canvas unit is tighter than one window pixel, which is two units at 960 by 540, so a
// result one pixel off fails.
void expectAt(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f);
}

TEST_F(Window, MouseAndTouchArriveInCanvasCoordinatesWithYUp) {
    // The press at (100, 50) becomes x = 100 * 2 = 200 and y = (540 - 50) * 2 = 980. The release
    // at (300, 400) becomes x = 600 and y = (540 - 400) * 2 = 280.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    frame();
    mouse(SDL_MOUSEMOTION, 300, 400);
    frame();
    mouse(SDL_MOUSEBUTTONUP, 300, 400);
    frame();
    ASSERT_EQ(recorder_->downs.size(), 1u);
    expectAt(recorder_->downs[0], {200, 980});
    // The test asks for at least one drag and leaves open how many one motion gives.
    ASSERT_FALSE(recorder_->drags.empty());
    expectAt(recorder_->ups.at(0), {600, 280});

    // One finger drives the pointer; a second finger meanwhile changes nothing.
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window: 0.25 of 1920 is 480 and half of 1080
    // is 540 on the canvas.
    touch.tfinger.x = 0.25f;
    touch.tfinger.y = 0.5f;
    push(touch);
    SDL_Event other = touch;
    other.tfinger.fingerId = 8;
    other.tfinger.x = 0.9f;
    // Both presses reach the same frame. Had finger 8 counted, downs would hold a third entry,
    // near x = 1728.
    push(other);
    frame();
    // The release reuses the first finger's event, so its id 7 matches the press that drives the
    // pointer.
    touch.type = SDL_FINGERUP;
    push(touch);
    frame();
    ASSERT_EQ(recorder_->downs.size(), 2u);
    expectAt(recorder_->downs[1], {480, 540});
    EXPECT_EQ(recorder_->ups.size(), 2u);
}

TEST_F(Window, EscapeIsBackAndHomeIsHome) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_HOME);
    frame();
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Back));
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Home));
    // Escape alone is released, which shows that a key stays held across frames until its own
    // release arrives.
    key(SDL_KEYUP, SDLK_ESCAPE);
    frame();
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::Back));
}

TEST_F(Window, LosingFocusPausesInTheFrameAndADragEndsOnce) {
    // The table's pause handler drops a dragged card as if released.
    std::vector<bool> pauses;
    // The handler is held outside the fixture and refers to the local pauses, so the last line of
    // the test replaces it with an empty one.
    engine::SetPauseHandler([&](bool paused) {
        pauses.push_back(paused);
        // The dragging check keeps the resume call, and a pause with no card in hand, from adding
        // a release.
        if (paused && engine::Input::IsDragging()) {
            engine::PointerEventData fresh;
            recorder_->OnPointerUp(fresh);
        }
    });
    mouse(SDL_MOUSEBUTTONDOWN, 480, 270);
    frame();
    // The move of 80 window pixels, or 160 canvas units, turns the press into a drag. The
    // assertion below makes sure of it, since the handler would otherwise do nothing.
    mouse(SDL_MOUSEMOTION, 560, 270);
    frame();
    ASSERT_TRUE(engine::Input::IsDragging());
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(backend_->window());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    // Pumping reads the focus event from the queue without running a frame, which separates
    // noticing the loss from acting on it.
    backend_->PumpEvents();
    EXPECT_TRUE(pauses.empty()) << "the pause waits for the frame";
    frame();
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // The single release is the handler's own call. The engine adds no release, drag end or cancel
    // after it, so a card is not dropped twice.
    EXPECT_EQ(recorder_->ups.size(), 1u);
    EXPECT_EQ(recorder_->dragEnds, 0);
    EXPECT_EQ(recorder_->cancels, 0);
    EXPECT_FALSE(engine::Input::PointerHeld());
    mouse(SDL_MOUSEBUTTONUP, 560, 270);  // the release of that press goes nowhere
    frame();
    EXPECT_EQ(recorder_->ups.size(), 1u);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    frame();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    engine::SetPauseHandler({});
}

TEST_F(Window, TypedTextGoesOnlyToASelectedField) {
    engine::GameObject* fieldObject = engine::GameObject::Create("Field");
    fieldObject->SetSize({400, 80});
    fieldObject->AddComponent<engine::Image>();
    auto* field = fieldObject->AddComponent<engine::InputField>();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The copy is bounded by SDL's fixed text array and ends with a zero byte. The letter takes
    // two bytes in UTF-8.
    SDL_strlcpy(text.text.text, "ş", sizeof text.text.text);
    push(text);
    frame();
    EXPECT_EQ(field->text(), "");

    engine::Input::SetSelected(fieldObject);
    frame();  // text input switches on for the selected field
    EXPECT_TRUE(SDL_IsTextInputActive());
    // Two letters and a backspace are handled in queue order within one frame. The backspace must
    // take the whole two-byte second letter, leaving the first one intact.
    push(text);
    SDL_strlcpy(text.text.text, "İ", sizeof text.text.text);
    push(text);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    frame();
    EXPECT_EQ(field->text(), "ş");
    engine::Input::SetSelected(nullptr);
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(Window, AnUnchangedPictureIsNotDrawnAgain) {
    frame();
    // The count is read after one more frame, so drawing still due from the set-up is not charged
    // to the idle frames.
    const long long before = backend_->drawnFrames();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(backend_->drawnFrames(), before);
    // A move of 60 units changes the picture, and the next frame must draw it exactly once.
    target_->SetPosition({900, 540});
    frame();
    EXPECT_EQ(backend_->drawnFrames(), before + 1);
}

}  // namespace

namespace {

// Standing outside the fixture, this also serves the plain tests below that build their own
// backend.
void keyWithMod(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(Window, F11AndAltEnterToggleFullScreenWithoutReachingTheGame) {
    ASSERT_FALSE(backend_->fullscreen());
    keyWithMod(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);
    // The release comes in the same frame as the press. If it toggled too, the window would be
    // back to normal before the check.
    keyWithMod(SDL_KEYUP, SDLK_F11, KMOD_NONE);
    frame();
    EXPECT_TRUE(backend_->fullscreen());
    keyWithMod(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    keyWithMod(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    frame();
    EXPECT_FALSE(backend_->fullscreen());
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::Back));
}

// Under a bare X server (xvfb-run) nothing carries out a full-screen request.
TEST(WindowWithoutManager, FullScreenCoversTheDisplayAtOnceAndComesBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    engine::sdl::SdlBackend::Options options;
    options.width = 960;
    options.height = 540;
    options.sound = false;  // shown: a hidden window is never made full screen
    engine::sdl::SdlBackend backend(options);
    ASSERT_TRUE(backend.ok());
    if (engine::sdl::WindowManagerRuns(backend.window())) GTEST_SKIP() << "a window manager runs";
    for (int i = 0; i < 3; ++i) backend.Frame(1.0 / 60);
    // This is the rectangle the window must return to at the end. It is read after a few frames of
    // the shown window, and an empty result means there is no X11 window to ask.
    const std::optional<SDL_Rect> before = ServerWindowRect(backend.window());
    if (!before) GTEST_SKIP() << "not an X11 window";
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    // An ASSERT in here returns from the lambda alone, and the test goes on to its next toggle.
    auto expectShown = [&](const SDL_Rect& want) {
        // What the server shows, what the renderer draws and what the engine lays out
        // for all agree: nothing drawn off the window, nothing of it left undrawn.
        const std::optional<SDL_Rect> now = ServerWindowRect(backend.window());
        ASSERT_TRUE(now);
        EXPECT_EQ(now->x, want.x);
        EXPECT_EQ(now->y, want.y);
        EXPECT_EQ(now->w, want.w);
        EXPECT_EQ(now->h, want.h);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(backend.renderer(), &ow, &oh);
        EXPECT_EQ(ow, want.w);
        EXPECT_EQ(oh, want.h);
        EXPECT_EQ(backend.engine().screenWidth(), want.w);
        EXPECT_EQ(backend.engine().screenHeight(), want.h);
    };
    backend.ToggleFullscreen();
    backend.Frame(1.0 / 60);
    EXPECT_TRUE(backend.fullscreen());
    expectShown(display);
    backend.ToggleFullscreen();
    backend.Frame(1.0 / 60);
    EXPECT_FALSE(backend.fullscreen());
    expectShown(*before);
}

// The game remembers full screen: it is told of every change (a key or its own
// option), reaches the window through the engine, and a window can open full screen.
TEST(WindowFullScreen, ChangesAreToldAndTheGameCanAskForThem) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::vector<bool> told;
    // The listener refers to the local list, so it is cleared before the test returns.
    engine::SetFullscreenListener([&told](bool on) { told.push_back(on); });
    {
        // The backend lives in this inner block, so it is destroyed before the checks on a missing
        // window.
        engine::sdl::SdlBackend::Options options;
        options.width = 960;
        options.height = 540;
        options.sound = false;
        options.fullscreen = true;
        engine::sdl::SdlBackend backend(options);
        ASSERT_TRUE(backend.ok());
        backend.Frame(1.0 / 60);
        EXPECT_TRUE(backend.fullscreen());
        EXPECT_TRUE(engine::IsFullscreen());
        engine::SetFullscreen(false);
        backend.Frame(1.0 / 60);
        EXPECT_FALSE(backend.fullscreen());
        keyWithMod(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);
        keyWithMod(SDL_KEYUP, SDLK_F11, KMOD_NONE);
        backend.Frame(1.0 / 60);
        EXPECT_TRUE(engine::IsFullscreen());
        // One entry per change: true from opening full screen, false from the game's request, true
        // from F11. Its key release adds none.
        EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
    }
    // With the window gone the game is never full screen and asking changes nothing.
    EXPECT_FALSE(engine::HasWindowMode());
    engine::SetFullscreen(true);
    EXPECT_FALSE(engine::IsFullscreen());
    engine::SetFullscreenListener({});
}

TEST_F(Window, AnyWindowSizeLetterboxesTheCanvas) {
    // A tall narrow window and a wide flat one: the canvas centre stays the window
    // centre, and the engine is told the new size.
    for (auto [w, h] : {std::pair{500, 900}, std::pair{1700, 300}}) {
        // At 500 by 900 the width sets the scale, so the picture is about 281 pixels high with
        // bars above and below. At 1700 by 300 the height does, and it is about 533 wide with bars
        // at the sides.
        SDL_SetWindowSize(backend_->window(), w, h);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.windowID = SDL_GetWindowID(backend_->window());
        resized.window.data1 = w;
        resized.window.data2 = h;
        push(resized);
        frame();
        // The engine is compared with the size the renderer reports, not with the size asked for,
        // which a window system may not grant.
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(backend_->renderer(), &ow, &oh);
        EXPECT_EQ(backend_->engine().screenWidth(), ow);
        EXPECT_EQ(backend_->engine().screenHeight(), oh);
        // Mouse positions use window units, which can differ from renderer pixels on a
        // high-density display, so the middle is worked out from this size.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(backend_->window(), &ww, &wh);
        // The presses of the first round are still in the list, so each round counts from here.
        const size_t before = recorder_->downs.size();
        mouse(SDL_MOUSEBUTTONDOWN, ww / 2, wh / 2);
        frame();
        mouse(SDL_MOUSEBUTTONUP, ww / 2, wh / 2);
        frame();
        ASSERT_EQ(recorder_->downs.size(), before + 1);
        expectAt(recorder_->downs.back(), {960, 540});
    }
}

TEST_F(Window, ClosingTheWindowEndsTheFrameLoopWithExitCodeZero) {
    // A running tween, like a card in flight when the player closes the window.
    engine::tween::Move(target_, {100, 100}, 30.0f);
    SDL_Event close{};
    close.type = SDL_QUIT;
    // The request is queued before the loop starts. If the unfinished tween kept the loop going,
    // Run would not return and the test would hang.
    push(close);
    EXPECT_EQ(backend_->Run(), 0);
    EXPECT_TRUE(backend_->closeRequested());
}
