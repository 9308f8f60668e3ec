#pragma once
#include <functional>
// Engine-internal state shared by the engine's .cpp files. Not for game code.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

namespace engine {

class TweenImpl;

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    long long frameCount = 0;
    int targetFrameRate = 60;
};

struct InvokeEntry {
    const void* key;
    SlotId object;
    std::string name;
    double due;
    double rate;  // <= 0: once
    std::function<void()> fn;
    uint64_t seq;
    bool done = false;
};

struct RoutineEntry {
    RoutineId id;
    const void* key;
    SlotId object;
    Routine::Handle handle;
    bool running = false;
    bool stop = false;
};

struct TweenState {
    std::vector<std::shared_ptr<TweenImpl>> active;
    std::vector<std::shared_ptr<TweenImpl>> pending;
    size_t capacity = 200;
    bool warnedCapacity = false;
    bool updating = false;
    void Add(std::shared_ptr<TweenImpl> t);
    void Update(float gameDt, float realDt);
    void Clear();
};

struct PointerState {
    bool held = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool movedAway = false;  // the press went dragThreshold or more from where it began
    Vec2 position{};
    Vec2 pressPosition{};
    Handle<GameObject> press;
    Handle<GameObject> click;
    Handle<GameObject> drag;
    Handle<GameObject> hover;
    std::vector<Handle<GameObject>> hoverChain;  // hover and its parents, deepest first
    PointerEventData data;
};

struct InputEvent {
    enum Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text, Edit, Pause, Resume };
    Kind kind = Down;
    Vec2 p{};
    Key key = Key::Back;
    EditKey edit = EditKey::Enter;
    std::string text;
};

struct InputState {
    std::vector<InputEvent> queue;
    bool keyHeld[static_cast<int>(Key::Count)] = {};
    bool keyDown[static_cast<int>(Key::Count)] = {};
    bool keyUp[static_cast<int>(Key::Count)] = {};
    PointerState pointer;
    Handle<GameObject> selected;
    float dragThreshold = 10.0f;
    std::function<void(const PointerEventData&)> unclaimedClick;
};

struct DelayedDestroy {
    Handle<GameObject> object;
    double due;
};

struct EngineState {
    std::unique_ptr<GameObject> root;
    std::vector<SlotId> components;  // attached components with Update or LateUpdate, attach order
    // Active and enabled, Start() not yet called. A component that is attached to an
    // inactive object joins only once it is switched on, so the many switched-off
    // templates and panels cost nothing per frame.
    std::vector<SlotId> pendingStart;
    uint64_t attachSeq = 0;
    void QueueStart(Component* c);
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<DelayedDestroy> delayedDestroys;
    TimeState time;

    std::vector<InvokeEntry> invokes;
    std::vector<InvokeEntry> invokesPending;
    bool invoking = false;
    uint64_t invokeSeq = 0;
    std::vector<size_t> dueScratch;  // RunInvokes' heap, kept to save allocations

    std::vector<RoutineEntry> routines;
    std::vector<RoutineEntry> routinesPending;
    bool resuming = false;
    RoutineId nextRoutineId = 1;

    TweenState tweens;
    InputState input;
    SpriteRegistry sprites;
    int screenWidth = 1920;
    int screenHeight = 1080;

    void RunInvokes();
    void RunRoutines();
    void EndRoutinesOfDeadOwners();
    void ClearRoutines();
    void ProcessInput();
    void FlushGraveyard();
};

EngineState& State();  // of Engine::Current()

// Queues a pause (or resume) report for the current engine's next input step.
void QueuePauseEvent(bool paused);

}  // namespace engine
