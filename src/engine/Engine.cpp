/*
 * Owns the scene root and the engine's state, and advances them one frame at a time in a fixed
 * order. State(), Sprites() and the Time functions work on whichever engine is current, so Frame()
 * and Reset() make their own engine current while they run and put the former one back. Component
 * lists hold slot ids that resolve to null once the component is gone, which lets callbacks
 * destroy things during a walk. After a frame, CollectDrawList flattens the active tree into draw
 * items, and DrawListSignature reduces those to one hash.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "log/Log.h"
#include "engine/Components.h"
#include "engine/EngineState.h"
#include "engine/Hash.h"
#include "engine/Tween.h"

namespace engine {

namespace {
// A static inside the function is ready on first use, even during the start-up of other static
// objects. The reference lets callers assign it.
Engine*& currentEngine() {
    static Engine* current = nullptr;
    return current;
}
}  // namespace

Engine::Engine() : state_(std::make_unique<EngineState>()) {
    // Engines nest: each remembers the one it displaced and its destructor brings that back, so
    // they should be destroyed in reverse order of creation.
    previous_ = currentEngine();
    currentEngine() = this;
    state_->root.reset(new GameObject("Canvas"));
    state_->root->SetPivot({0, 0});
    state_->root->SetSize({kCanvasWidth, kCanvasHeight});
}

Engine::~Engine() {
    // Reset() runs while the state and root still exist, because OnDestroy hooks may use them.
    Reset();
    state_->root.reset();
    if (currentEngine() == this) currentEngine() = previous_;
}

Engine& Engine::Current() {
    // The first call without an engine builds the fallback, whose constructor makes it current, so
    // later calls return here. It is never deleted, so it stays usable during program exit.
    if (Engine* e = currentEngine()) return *e;
    // Built-in engine for code that runs before any backend exists.
    static Engine* fallback = new Engine();
    return *fallback;
}

EngineState& State() {
    return Engine::Current().state();
}

GameObject* Engine::Root() const {
    return state_->root.get();
}

SpriteRegistry& Engine::sprites() {
    return state_->sprites;
}
SpriteRegistry& Sprites() {
    return Engine::Current().sprites();
}

void Engine::SetScreenSize(int width, int height) {
    state_->screenWidth = width;
    state_->screenHeight = height;
}
int Engine::screenWidth() const {
    return state_->screenWidth;
}
int Engine::screenHeight() const {
    return state_->screenHeight;
}

namespace {
template <typename F>
void forEachComponent(EngineState& st, F&& f) {
    // Components attached during the loop wait for the next frame.
    size_t n = st.components.size();
    // The size is checked again on each turn because a callback can shorten the list; Reset()
    // empties it.
    for (size_t i = 0; i < n && i < st.components.size(); ++i) {
        auto* c = static_cast<Component*>(slots::Resolve(st.components[i]));
        if (c) f(c);
    }
}
}  // namespace

void Engine::Frame(double realDt) {
    Engine* saved = currentEngine();
    currentEngine() = this;
    EngineState& st = *state_;
    // Written as a negated test so that NaN becomes 0 as well as negative times.
    if (!(realDt > 0.0)) realDt = 0.0;

    // 1. clocks
    TimeState& t = st.time;
    t.unscaledDeltaTime = static_cast<float>(realDt);
    // A step of 0.02 s at timeScale 0.5 gives 0.01 s here. At scale 0 the game clock stands still
    // while the unscaled one runs on.
    t.deltaTime = static_cast<float>(realDt * t.timeScale);
    t.unscaledTime += realDt;
    t.time += realDt * t.timeScale;
    ++t.frameCount;

    // 2. Start of new components (those switched off since they queued wait until
    // they are switched on again)
    auto pendingComponent = [](SlotId id) { return static_cast<Component*>(slots::Resolve(id)); };
    // Dead ids must go before the sort, whose comparison uses both components without a null
    // check.
    std::erase_if(st.pendingStart, [&](SlotId id) { return pendingComponent(id) == nullptr; });
    std::stable_sort(st.pendingStart.begin(), st.pendingStart.end(), [&](SlotId a, SlotId b) {
        return pendingComponent(a)->attachOrder_ < pendingComponent(b)->attachOrder_;
    });
    // Uses an index and rereads the size because Start() may queue more components, which can move
    // the vector's storage. Those are started in this same pass.
    for (size_t i = 0; i < st.pendingStart.size(); ++i) {
        Component* c = pendingComponent(st.pendingStart[i]);
        st.pendingStart[i] = {};
        if (!c) continue;
        c->waitingStart_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a component queued again from its own Start() is not started
        // twice.
        c->started_ = true;
        c->Start();
    }
    st.pendingStart.clear();

    // 3. input
    st.ProcessInput();

    // 4. Update
    forEachComponent(st, [](Component* c) {
        // Requiring started_ keeps Update() from running before Start().
        if ((c->hooks_ & Component::kUpdateHook) && c->started_ && c->IsActiveAndEnabled())
            c->Update();
    });

    // 5. delayed calls, 6. routines, 7. tweens
    st.RunInvokes();
    st.RunRoutines();
    st.tweens.Update(t.deltaTime, t.unscaledDeltaTime);

    // 8. LateUpdate
    forEachComponent(st, [](Component* c) {
        // Runs after delayed calls, routines and tweens, so LateUpdate() sees what they changed
        // this frame.
        if ((c->hooks_ & Component::kLateUpdateHook) && c->started_ && c->IsActiveAndEnabled())
            c->LateUpdate();
    });

    // 9. delayed destroys, then the frame's destroyed objects are freed
    if (!st.delayedDestroys.empty()) {
        // Due entries are moved to their own list first, so the destroying below does not touch
        // delayedDestroys while it is being filtered. Due times are compared with the scaled
        // clock, so a pause holds them back.
        std::vector<DelayedDestroy> due;
        std::erase_if(st.delayedDestroys, [&](const DelayedDestroy& d) {
            if (!d.object) return true;
            if (d.due <= t.time) {
                due.push_back(d);
                return true;
            }
            return false;
        });
        // Earliest due time first; equal times keep the order in which they were collected.
        std::stable_sort(
            due.begin(), due.end(),
            [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.due < b.due; });
        for (auto& d : due) Destroy(d.object.Get());
    }
    st.FlushGraveyard();
    st.EndRoutinesOfDeadOwners();
    // Pruned here, when no walk over the list is running, so that indexes do not shift under one.
    std::erase_if(st.components, [](const SlotId& id) { return slots::Resolve(id) == nullptr; });

    // 10. per-frame key flags
    for (auto& k : st.input.keyDown) k = false;
    for (auto& k : st.input.keyUp) k = false;

    currentEngine() = saved;
}

void EngineState::QueueStart(Component* c) {
    c->waitingStart_ = true;
    pendingStart.push_back(c->SlotOf());
}

void EngineState::FlushGraveyard() {
    // Each round swaps the lists into locals, so hooks can add to the members without disturbing
    // the loops. The batch is freed at the end of the round, after all its hooks have run.
    while (!graveyard.empty() || !deadComponents.empty()) {
        std::vector<std::unique_ptr<GameObject>> batch;
        batch.swap(graveyard);
        std::vector<std::unique_ptr<Component>> comps;
        comps.swap(deadComponents);
        for (auto& c : comps) {
            c->disableForDestroy();
            c->OnDestroy();
        }
        // Every object of the batch gets its disable call before any gets its destroy call.
        for (auto& o : batch) o->callOnDisable();
        for (auto& o : batch) o->callOnDestroy();
        // An OnDestroy may have destroyed more: loop.
    }
}

void Engine::Reset() {
    Engine* saved = currentEngine();
    currentEngine() = this;
    EngineState& st = *state_;
    auto dropInvokes = [&st] {
        // While delayed calls are being run their list must not be cleared under the loop, so the
        // entries are only marked done.
        if (st.invoking) {
            for (auto& e : st.invokes) e.done = true;  // the running call finishes first
        } else {
            st.invokes.clear();
        }
        st.invokesPending.clear();
    };
    st.tweens.Clear();
    st.ClearRoutines();
    dropInvokes();
    // The loop relies on Destroy() detaching the child at once; otherwise childCount() would not
    // fall.
    GameObject* root = st.root.get();
    while (root->childCount() > 0) Destroy(root->GetChild(root->childCount() - 1));
    st.delayedDestroys.clear();
    st.FlushGraveyard();
    // OnDestroy hooks may have scheduled things again.
    st.tweens.Clear();
    st.ClearRoutines();
    dropInvokes();
    st.components.clear();
    st.pendingStart.clear();
    // This also returns timeScale and targetFrameRate to their defaults. Screen size and sprites
    // are kept.
    st.time = TimeState{};
    // Built only to supply the default drag threshold.
    InputState fresh;
    st.input.queue.clear();
    st.input.pointer = PointerState{};
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        st.input.keyHeld[i] = st.input.keyDown[i] = st.input.keyUp[i] = false;
    }
    st.input.selected.Reset();
    st.input.dragThreshold = fresh.dragThreshold;
    st.input.unclaimedClick = nullptr;
    quitRequested_ = false;
    currentEngine() = saved;
}

// --- drawing walk ------------------------------------------------------------

namespace {
void fill(DrawItem& d, const GameObject* o) {
    d.object = o;
    d.world = o->worldMatrix();
    o->WorldCorners(d.corners);
    d.position = {d.world.tx, d.world.ty};
    d.rotation = o->rotation();
    d.scale = o->lossyScale();
    d.size = o->size();
    d.pivot = o->pivot();
}

// Depth first: an object comes before its children and earlier siblings before later ones, so
// later items belong on top. An inactive object hides its whole subtree.
void walk(const GameObject* o, std::vector<DrawItem>& out) {
    if (!o->activeSelf()) return;
    for (const auto& c : o->components()) {
        if (!c->enabled()) continue;
        const Component::DrawKind kind = c->drawKind();
        if (kind == Component::DrawKind::Image) {
            DrawItem d;
            fill(d, o);
            // Items point at live objects and components, so the list must be used before those
            // are freed.
            d.image = static_cast<const Image*>(c.get());
            out.push_back(d);
        } else if (kind == Component::DrawKind::Text) {
            auto* txt = static_cast<const Text*>(c.get());
            if (txt->text.empty()) continue;
            DrawItem d;
            fill(d, o);
            d.text = txt;
            out.push_back(d);
        }
    }
    for (int i = 0; i < o->childCount(); ++i) walk(o->GetChild(i), out);
}
}  // namespace

void Engine::CollectDrawList(std::vector<DrawItem>& out) const {
    out.clear();
    walk(state_->root.get(), out);
}

// --- time --------------------------------------------------------------------

double Time::time() {
    return State().time.time;
}
float Time::deltaTime() {
    return State().time.deltaTime;
}
double Time::unscaledTime() {
    return State().time.unscaledTime;
}
float Time::unscaledDeltaTime() {
    return State().time.unscaledDeltaTime;
}
float Time::timeScale() {
    return State().time.timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative values and NaN become 0, so game time cannot run backwards.
    State().time.timeScale = scale > 0.0f ? scale : 0.0f;
}
long long Time::frameCount() {
    return State().time.frameCount;
}
int Time::targetFrameRate() {
    return State().time.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().time.targetFrameRate = fps;
}

uint64_t DrawListSignature(const std::vector<DrawItem>& items) {
    Hasher h;
    for (const DrawItem& item : items) {
        h.value(item.object);
        // The corners already reflect position, rotation, scale and size, so those are not hashed
        // separately.
        h.bytes(item.corners, sizeof item.corners);
        if (item.image) {
            h.value(item.image->color);
            if (const Sprite* s = item.image->sprite.get()) {
                h.value(s->id());
                // The version makes the hash change when a sprite's content changes under the same
                // id.
                h.value(s->version());
            }
        } else if (item.text) {
            const Text& t = *item.text;
            h.value(t.color);
            h.value(t.fontSize);
            h.value(t.alignment);
            h.value(t.style);
            h.value(t.wrap);
            h.value(t.shrinkToFit);
            h.value(t.overflow);
            h.bytes(t.text.data(), t.text.size());
        }
    }
    h.value(items.size());
    return h.h;
}

}  // namespace engine
