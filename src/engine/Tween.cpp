/*
 * Animates values over time, singly or grouped in sequences. The factories build a tween and queue
 * it as pending; the next TweenState::Update moves it to the active list and advances it by game
 * or real time. GoTo turns the time reached into a loop and a position in it, Render writes the
 * value there, and the callbacks run along the way. A sequence is itself a tween whose Render
 * drives its steps through GoTo, so the running list lets nested tweens go. Handles hold weak
 * references and do nothing once their tween is released. Callbacks may end or start tweens, so
 * killed is tested again after they run.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "log/Log.h"
#include "engine/Components.h"
#include "engine/EngineState.h"
#include "engine/TweenImpl.h"

namespace engine {

// Maps progress to eased progress. Input outside 0 to 1 is clamped first, and each curve gives 0
// at 0 and 1 at 1, so a tween ends on its target whatever the ease.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        // Two half parabolas that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        // The one curve that leaves the 0 to 1 range: it rises to about 1.1 near t = 0.58, then
        // settles back to 1. Setters and sequences must therefore cope with values past the end.
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
    }
    // Reached for a value outside the enum, which then plays as linear.
    return t;
}

// --- timeline ----------------------------------------------------------------

double TweenImpl::span() const {
    // Infinity keeps the min and max arithmetic on spans working, but a sequence with such a step
    // would have no end, so nested tweens are held to finite loops.
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + length() * loops;
}

// Odd loops of a yoyo run backwards: with a duration of 2, 0.5 into loop 1 is play time 1.5. Loops
// count from 0.
double TweenImpl::playTimeFor(int c, double local) const {
    return (loopType == LoopType::Yoyo && (c % 2) == 1) ? duration - local : local;
}

// Moves the tween to time t on its own timeline, which starts at 0 and includes the delay. Going
// forward starts it, renders and runs callbacks; going back only renders.
void TweenImpl::GoTo(double t) {
    if (killed) return;
    if (t < raw) {
        renderBackward(t);
        return;
    }
    // Stored before the early returns, so time also counts up while the delay is still running.
    raw = t;
    if (completed) return;
    if (t < delay) return;
    // Startup waits until the delay has passed and comes before the duration test below, because a
    // sequence works out its duration there.
    if (!started) {
        started = true;
        Startup();
        if (onStart) onStart();
        if (killed) return;
    }
    double tt = t - delay;
    if (duration <= 0.0) {
        // Nothing to animate: straight to the end.
        Render(playTimeFor(loops < 0 ? 0 : loops - 1, 0.0));
        if (!killed) finishCallbacks();
        return;
    }
    // One pass per loop the step reaches. With duration 0.5, 3 loops and no delay, a step from 0
    // to 0.8 renders the end of loop 0, reports it, then renders loop 1 at 0.3. OnUpdate runs once
    // for the whole step, not once per loop.
    for (;;) {
        double cycleStart = cycle * duration;
        if (tt < cycleStart + duration) {
            Render(playTimeFor(cycle, tt - cycleStart));
            if (!killed && onUpdate) onUpdate();
            return;
        }
        // This loop ends inside the step; what is left goes to the next one.
        Render(playTimeFor(cycle, duration));
        if (killed) return;
        // The last loop leaves cycle where it is, so a later move backwards starts from a valid
        // loop.
        if (loops >= 0 && cycle + 1 >= loops) {
            finishCallbacks();
            return;
        }
        if (onStepComplete) onStepComplete();
        if (killed) return;
        ++cycle;
        // A yoyo needs no rewind, as its next loop plays back from where this one ended.
        if (loopType == LoopType::Restart) Rewind();
    }
}

// Order at the end: OnUpdate, then the completed flag, OnStepComplete and OnComplete. The flag is
// set before the last two, so they already see the tween as complete.
void TweenImpl::finishCallbacks() {
    // The last update may still kill the tween; after it, the tween is complete.
    if (onUpdate) onUpdate();
    if (killed) return;
    completed = true;
    if (onStepComplete) onStepComplete();
    if (onComplete) onComplete();
}

// Puts the tween at an earlier time without running its own callbacks. It clears completed so that
// the tween can play forward again, but keeps started, so Startup is not repeated and the start
// values from the first run stay in use.
void TweenImpl::renderBackward(double t) {
    raw = t;
    completed = false;
    if (!started) return;
    if (t <= delay || duration <= 0.0) {
        cycle = 0;
        Render(playTimeFor(0, 0.0));
        return;
    }
    double tt = t - delay;
    int c = static_cast<int>(std::floor(tt / duration));
    // The exact end belongs to the last loop: with duration 1 and 2 loops, time 2.0 gives floor 2,
    // cut to loop 1 at local time 1.0.
    if (loops >= 0) c = std::min(c, loops - 1);
    cycle = c;
    Render(playTimeFor(c, std::min(duration, tt - c * duration)));
}

// Jumps to the end and reports completion, even for a paused tween or one still in its delay. It
// does nothing if the tween has ended.
void TweenImpl::Finish() {
    if (ended()) return;
    if (loops < 0) {
        // Endless: end the current loop where it would end, then stop.
        if (!started) {
            started = true;
            Startup();
            if (onStart) onStart();
        }
        if (killed) return;
        // A yoyo on its way back ends at its start value here. OnUpdate and OnStepComplete are not
        // called on this path.
        Render(playTimeFor(cycle, duration));
        completed = true;
        if (onComplete) onComplete();
        return;
    }
    // Going through GoTo runs the start, each remaining loop and their callbacks as normal play
    // would.
    GoTo(std::max(raw, span()));
}

// Ends the tween where it stands. The flag is set before anything else runs, so a callback that
// kills it again returns at once.
void TweenImpl::KillNow() {
    if (killed) return;
    killed = true;
    OnKilled();
    // Kill(complete = true) ends it completed: that is no kill to report.
    if (completed) return;
    if (onKill) {
        // Moved out first, so OnKill runs at most once and a handler set from inside it cannot
        // destroy the function being run.
        auto fn = std::move(onKill);
        fn();
    }
}

void PropertyTween::Render(double playTime) {
    // The setters made by the factories capture plain pointers, so this test must come before
    // Apply.
    if (targetDead()) return;
    // A duration of 0 counts as finished, which writes the end value straight away.
    float p = duration > 0.0 ? static_cast<float>(playTime / duration) : 1.0f;
    Apply(EaseValue(ease, p));
}

// --- sequences ---------------------------------------------------------------

void SequenceImpl::Add(double at, std::shared_ptr<TweenImpl> t) {
    // Places a tween at time `at` of the sequence. Appending 0.5 s at end 1.0 gives lastStart 1.0
    // and end 1.5; joining 0.8 s then starts at 1.0 too and moves the end to 1.8.
    if (t->loops < 0) {
        lumora::log::warning("tween: an endless tween inside a sequence plays once");
        t->loops = 1;
    }
    // Tells the running list to drop the tween; from here on the sequence owns and advances it.
    t->nested = true;
    lastStart = at;
    end = std::max(end, at + t->span());
    steps.push_back({at, std::move(t), {}, false});
}

// A callback takes no time and leaves lastStart alone, so a Join after it still lines up with the
// last added tween.
void SequenceImpl::AddCallback(double at, std::function<void()> fn) {
    steps.push_back({at, nullptr, std::move(fn), false});
    end = std::max(end, at);
}

void SequenceImpl::Shift(double by) {
    for (auto& s : steps) s.at += by;
    end += by;
    lastStart += by;
}

// The stored end is a lower limit: it also holds trailing intervals, so a step made shorter after
// it was added does not shorten the sequence.
double SequenceImpl::builtLength() const {
    // Steps may have changed their delay or loops after being added.
    double d = end;
    for (const auto& s : steps) {
        if (s.tween) d = std::max(d, s.at + s.tween->span());
    }
    return d;
}

// Measured anew until the sequence starts, then fixed, so loop boundaries do not move during play.
double SequenceImpl::length() const {
    return started ? duration : builtLength();
}

void SequenceImpl::Startup() {
    // Uses builtLength and not length, because started is already set by now and length would
    // return the old duration.
    duration = builtLength();
    // Stable, so steps with equal times run in the order they were added.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
}

void SequenceImpl::Render(double playTime) {
    double t = playTime;
    // The ease bends the time of the whole sequence, on top of the eases of its steps. OutBack
    // carries t past the duration and then back, which plays the last part in reverse.
    if (ease != Ease::Linear && duration > 0.0) {
        t = EaseValue(ease, static_cast<float>(playTime / duration)) * duration;
    }
    // Equal times count as forward, so a callback at 0 fires on the first render after a rewind.
    bool forward = t >= lastTime;
    lastTime = t;
    auto step = [&](Step& s) {
        // A callback may have destroyed what the sequence belongs to.
        if (targetDead()) {
            KillNow();
            return;
        }
        if (!s.tween) {
            // The fired flag stops a callback from repeating on later forward renders. Moving back
            // before its time arms it again without calling it.
            if (forward && !s.fired && s.at <= t) {
                s.fired = true;
                if (s.callback) s.callback();
            } else if (!forward && t < s.at) {
                s.fired = false;
            }
            return;
        }
        TweenImpl& tw = *s.tween;
        if (tw.killed) return;
        if (tw.targetDead()) {
            // Its object is gone: no more updates, and its callbacks never run.
            tw.KillNow();
            return;
        }
        // A step passed long ago stays at its span, where GoTo returns early because the tween is
        // complete.
        double local = std::clamp(t - s.at, 0.0, tw.span());
        if (forward) {
            // Not reached yet (on a later loop it was rewound already): rendering
            // its start value would undo the steps before it.
            if (t < s.at) return;
            tw.GoTo(local);
        } else if (local < tw.raw) {
            // Moves back a tween that stands later than this point and leaves the others as they
            // are.
            tw.GoTo(local);
        }
    };
    // In one long step a tween is taken to its place before the next step begins, so a callback at
    // 0.5 runs after a tween from 0 to 1 has been rendered at its end.
    if (forward) {
        for (size_t i = 0; i < steps.size() && !killed; ++i) step(steps[i]);
    } else {
        // Latest first, so when several steps write the same property the earliest one has the
        // last word, as it should at an earlier time.
        for (size_t i = steps.size(); i-- > 0 && !killed;) step(steps[i]);
    }
}

// GoTo calls this between loops of the Restart type. Going to 0 clears completed on the steps,
// which lets them play again from the start values they first recorded.
void SequenceImpl::Rewind() {
    // Back to the start values (latest steps first), callbacks armed again.
    for (size_t i = steps.size(); i-- > 0;) {
        Step& s = steps[i];
        if (s.tween) {
            if (s.tween->started && !s.tween->killed) s.tween->GoTo(0.0);
        } else {
            s.fired = false;
        }
    }
    lastTime = 0.0;
}

// Steps are marked directly, not through KillNow, so their own OnKill handlers stay silent when
// the sequence is killed.
void SequenceImpl::OnKilled() {
    for (auto& s : steps) {
        if (s.tween) s.tween->killed = true;
    }
}

// --- running list --------------------------------------------------------------

void TweenState::Add(std::shared_ptr<TweenImpl> t) {
    pending.push_back(std::move(t));
    // Counts what the lists hold, including nested or ended tweens not yet swept out. The capacity
    // is a threshold for one warning; no tween is refused.
    size_t n = active.size() + pending.size();
    if (n > capacity && !warnedCapacity) {
        warnedCapacity = true;
        lumora::log::warning("tween: more than " + std::to_string(capacity) +
                             " tweens running; raise the capacity");
    }
}

// Advances the running tweens by one frame. Tweens queued since the last call take their first
// step now; those started by a callback in the loop wait for the next call.
void TweenState::Update(float gameDt, float realDt) {
    for (auto& t : pending) active.push_back(std::move(t));
    pending.clear();
    // By index: callbacks add to `pending`, never to `active`.
    updating = true;
    for (size_t i = 0; i < active.size(); ++i) {
        TweenImpl& t = *active[i];
        if (t.ended() || t.nested) continue;
        // Tested before paused, so that a paused tween does not stay in the list after its object
        // is gone.
        if (t.targetDead()) {
            t.KillNow();
            continue;
        }
        if (t.paused) continue;
        t.Advance(t.unscaled ? realDt : gameDt);
    }
    updating = false;
    // The sweep waits until the loop is over, so indexes stay valid. A nested tween lives on
    // through its sequence; an ended one is usually released here.
    std::erase_if(active,
                  [](const std::shared_ptr<TweenImpl>& t) { return t->ended() || t->nested; });
}

// Drops the tweens without completing them.
void TweenState::Clear() {
    if (updating) {
        // Called from a tween callback: the running loop drops them afterwards.
        for (auto& t : active) t->killed = true;
        for (auto& t : pending) t->killed = true;
        pending.clear();
        return;
    }
    // The lists are emptied before the tweens are released, so code run by that release finds no
    // half-cleared list.
    std::vector<std::shared_ptr<TweenImpl>> all;
    all.swap(active);
    for (auto& t : pending) all.push_back(std::move(t));
    pending.clear();
    for (auto& t : all) t->killed = true;  // no callbacks: the scene is going away
}

namespace {
TweenState& ts() {
    return State().tweens;
}

// Tween memory (with its shared count) goes back to a free list by size when the
// tween is released, for the next one: card flights start and end tweens by the
// hundred each hand. Tweens live on the game thread only. The lists hold at most
// as many blocks as were ever alive at once.
class TweenMemory {
public:
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer every tween gets fresh memory, so a use after
    // release is still caught.
    void* Take(size_t bytes) { return ::operator new(bytes); }
    void Give(void* p, size_t) { ::operator delete(p); }
#else
    // Takes a block from the free list of its size class, or makes a new one. A free block stores
    // the pointer to the next free one in its own first bytes.
    void* Take(size_t bytes) {
        const size_t c = classOf(bytes);
        if (c >= kClasses) return ::operator new(bytes);
        if (void* p = free_[c]) {
            free_[c] = *static_cast<void**>(p);
            return p;
        }
        // Allocates the full class size, not the size asked for, so the block fits later requests
        // of that class: 100 bytes is class 7, so 112 bytes.
        return ::operator new(c * kGrain);
    }
    // Needs the same byte count as the matching Take, as the class is worked out from it again.
    void Give(void* p, size_t bytes) {
        const size_t c = classOf(bytes);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        *static_cast<void**>(p) = free_[c];
        free_[c] = p;
    }
#endif

private:
    static constexpr size_t kGrain = 16;  // operator new's alignment: every block keeps it
    // Lists cover up to 47 * 16 = 752 bytes; bigger requests go straight to operator new and
    // delete.
    static constexpr size_t kClasses = 48;
    static size_t classOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }
    void* free_[kClasses] = {};
};

TweenMemory& tweenMemory() {
    static TweenMemory* memory = new TweenMemory();  // outlives every static engine
    return *memory;
}

template <typename T>
struct TweenAllocator {
    using value_type = T;
    static_assert(alignof(T) <= 16, "tween memory is 16-byte aligned");
    TweenAllocator() = default;
    template <typename U>
    TweenAllocator(const TweenAllocator<U>&) {}  // NOLINT: rebinding
    T* allocate(size_t n) { return static_cast<T*>(tweenMemory().Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { tweenMemory().Give(p, n * sizeof(T)); }
    // The allocator has no state and all copies share one TweenMemory, so one may free what
    // another allocated.
    template <typename U>
    bool operator==(const TweenAllocator<U>&) const {
        return true;
    }
};

// Puts the tween and its counts in one block. The tween is destroyed with its last owner, but the
// block returns to the free list once the last weak handle has gone as well.
template <typename T, typename... Args>
std::shared_ptr<T> newTween(Args&&... args) {
    return std::allocate_shared<T>(TweenAllocator<T>{}, std::forward<Args>(args)...);
}

template <typename F>
void forTopLevel(F&& f) {
    // Copy: callbacks may add or end tweens.
    std::vector<std::shared_ptr<TweenImpl>> all = ts().active;
    all.insert(all.end(), ts().pending.begin(), ts().pending.end());
    // The copied pointers keep the tweens alive; each is tested just before its turn because an
    // earlier callback may have ended it or put it in a sequence.
    for (auto& t : all) {
        if (!t->ended() && !t->nested) f(*t);
    }
}

// The same for the tweens of one object only: the copy holds just those, as
// objects kill their tweens often and the list can be long.
template <typename F>
void forTopLevelOf(SlotId id, F&& f) {
    std::vector<std::shared_ptr<TweenImpl>> mine;
    auto collect = [&](const std::vector<std::shared_ptr<TweenImpl>>& list) {
        for (const auto& t : list) {
            if (t->hasTarget && t->target == id) mine.push_back(t);
        }
    };
    collect(ts().active);
    collect(ts().pending);
    // The target is compared again, since a callback may have given the tween another one.
    for (auto& t : mine) {
        if (!t->ended() && !t->nested && t->hasTarget && t->target == id) f(*t);
    }
}

// Reading only (no callbacks run): no copy needed.
template <typename F>
void eachTopLevel(F&& f) {
    for (auto* list : {&ts().active, &ts().pending}) {
        for (const auto& t : *list) {
            if (!t->ended() && !t->nested) f(*t);
        }
    }
}

// Builds a tween without queuing it. A negative duration becomes 0, and a null target leaves it
// tied to no object.
template <typename Tw = PropertyTween, typename... Args>
std::shared_ptr<Tw> makeProperty(GameObject* target, float duration, Args&&... args) {
    auto t = newTween<Tw>(std::forward<Args>(args)...);
    t->duration = std::max(0.0f, duration);
    if (target) {
        t->hasTarget = true;
        t->target = target->SlotOf();
    }
    return t;
}

template <typename BeginFn, typename ApplyFn>
std::shared_ptr<CallTween<BeginFn, ApplyFn>> makeCall(GameObject* target, float duration,
                                                       BeginFn begin, ApplyFn apply) {
    return makeProperty<CallTween<BeginFn, ApplyFn>>(target, duration, std::move(begin),
                                                     std::move(apply));
}

// The handle is made before the pointer is moved into the list. No time passes until the next
// Update, so settings chained on the handle apply from the first step.
TweenHandle launch(std::shared_ptr<TweenImpl> t) {
    TweenHandle handle(std::weak_ptr<TweenImpl>{t});  // one count taken, none copied
    ts().Add(std::move(t));
    return handle;
}

// A null target gives an empty handle, on which later calls do nothing. The guard is the component
// the getter and setter point to, as it can be destroyed before its object.
template <typename T, typename Get, typename Set>
TweenHandle valueTween(GameObject* target, T to, float duration, Get get, Set set,
                       const Component* guard = nullptr) {
    if (!target) return {};
    auto t = makeProperty<ValueTween<T, Get, Set>>(target, duration, to, std::move(get),
                                                   std::move(set));
    if (guard) t->guard = guard->SlotOf();
    return launch(std::move(t));
}
}  // namespace

// --- handle ----------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease e) {
    if (auto t = t_.lock()) t->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float s) {
    if (auto t = t_.lock()) t->delay = std::max(0.0f, s);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto t = t_.lock()) {
        // -1 means endless; other values below 1, such as 0 or -5, become 1.
        t->loops = loops == -1 ? -1 : std::max(1, loops);
        if (t->nested && t->loops < 0) t->loops = 1;
        t->loopType = type;
    }
    return *this;
}
// Update reads this for tweens in the running list; a nested one follows the clock of its
// sequence.
TweenHandle& TweenHandle::SetUnscaled(bool realTime) {
    if (auto t = t_.lock()) t->unscaled = realTime;
    return *this;
}
// Changes whose tween this is for Kill, Complete and IsTweening, not the object its setter writes
// to. Null unties it.
TweenHandle& TweenHandle::SetTarget(GameObject* target) {
    if (auto t = t_.lock()) {
        t->hasTarget = target != nullptr;
        t->target = target ? target->SlotOf() : SlotId{};
    }
    return *this;
}
// There is one handler per event, so setting it again replaces the old one; this holds for the
// other On... methods too.
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (auto t = t_.lock()) t->onStart = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto t = t_.lock()) t->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    if (auto t = t_.lock()) t->onStepComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto t = t_.lock()) t->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
    if (auto t = t_.lock()) t->onKill = std::move(fn);
    return *this;
}
// Stops the frame updates of this tween. A nested one is driven by its sequence, which does not
// look at this flag.
void TweenHandle::Pause() {
    if (auto t = t_.lock()) t->paused = true;
}
void TweenHandle::Play() {
    if (auto t = t_.lock()) t->paused = false;
}
void TweenHandle::Kill(bool complete) {
    auto t = t_.lock();
    if (!t || t->ended()) return;
    if (complete) t->Finish();
    // Finish leaves a completed tween unkilled, so it is killed here as well; a sequence that
    // rewinds then skips it. OnKill stays silent in that case.
    if (!t->killed) t->KillNow();
}
void TweenHandle::Complete() {
    if (auto t = t_.lock()) t->Finish();
}
bool TweenHandle::IsActive() const {
    auto t = t_.lock();
    return t && !t->ended();
}
bool TweenHandle::IsPlaying() const {
    auto t = t_.lock();
    // False during the delay, as started is set once it has passed.
    return t && !t->ended() && !t->paused && t->started;
}
bool TweenHandle::IsComplete() const {
    auto t = t_.lock();
    // Turns false again once the tween is released, because the handle does not keep it alive.
    return t && t->completed;
}
float TweenHandle::Elapsed() const {
    auto t = t_.lock();
    // Leaves the delay out but counts finished loops: delay 0.5 and raw 2.0 give 1.5.
    return t ? static_cast<float>(std::max(0.0, t->raw - t->delay)) : 0.0f;
}
float TweenHandle::Duration(bool includeLoops) const {
    auto t = t_.lock();
    if (!t) return 0.0f;
    double d = t->length();
    if (!includeLoops) return static_cast<float>(d);
    // -1 stands for endless when loops are included.
    if (t->loops < 0) return -1.0f;
    return static_cast<float>(d * t->loops);
}

// --- sequence building -----------------------------------------------------------

namespace {
// Returns the sequence if it can still take steps, else null. The caller's `keep` must outlive the
// returned plain pointer, since it holds the sequence alive. A started one is refused because its
// steps are sorted and its duration is fixed.
SequenceImpl* openSequence(const std::weak_ptr<TweenImpl>& w, std::shared_ptr<TweenImpl>& keep) {
    keep = w.lock();
    if (!keep || !keep->IsSequence() || keep->ended()) return nullptr;
    if (keep->started) {
        lumora::log::warning("tween: a sequence that has started takes no more steps");
        return nullptr;
    }
    return static_cast<SequenceImpl*>(keep.get());
}

// A tween can have one driver and must begin inside its sequence, so nested, started and ended
// ones are refused, as is the sequence itself.
std::shared_ptr<TweenImpl> takeStep(const TweenHandle& h, const TweenImpl* seq) {
    auto t = h.Lock();
    if (!t || t->ended() || t->nested || t->started || t.get() == seq) {
        if (t) lumora::log::warning("tween: only a fresh, unused tween can join a sequence");
        return nullptr;
    }
    return t;
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& h) {
    std::shared_ptr<TweenImpl> keep;
    if (auto* s = openSequence(t_, keep)) {
        if (auto t = takeStep(h, s)) s->Add(s->end, std::move(t));
    }
    return *this;
}
// Starts together with the tween added last, whether that came from Append, Insert or Prepend.
Sequence& Sequence::Join(const TweenHandle& h) {
    std::shared_ptr<TweenImpl> keep;
    if (auto* s = openSequence(t_, keep)) {
        if (auto t = takeStep(h, s)) s->Add(s->lastStart, std::move(t));
    }
    return *this;
}
Sequence& Sequence::Prepend(const TweenHandle& h) {
    std::shared_ptr<TweenImpl> keep;
    if (auto* s = openSequence(t_, keep)) {
        if (auto t = takeStep(h, s)) {
            // Making room first keeps the gaps between the steps: with a 0.5 s tween, steps at 0
            // and 1 move to 0.5 and 1.5.
            s->Shift(t->span());
            s->Add(0.0, std::move(t));
        }
    }
    return *this;
}
// Other steps stay in place, so the tween may overlap them; the end moves if it runs past it.
Sequence& Sequence::Insert(float at, const TweenHandle& h) {
    std::shared_ptr<TweenImpl> keep;
    if (auto* s = openSequence(t_, keep)) {
        if (auto t = takeStep(h, s)) s->Add(std::max(0.0f, at), std::move(t));
    }
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    std::shared_ptr<TweenImpl> keep;
    // A gap is no step: it moves the end, while a following Join still starts with the last tween.
    if (auto* s = openSequence(t_, keep)) s->end += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    std::shared_ptr<TweenImpl> keep;
    if (auto* s = openSequence(t_, keep)) s->Shift(std::max(0.0f, seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    std::shared_ptr<TweenImpl> keep;
    if (auto* s = openSequence(t_, keep)) s->AddCallback(s->end, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    std::shared_ptr<TweenImpl> keep;
    if (auto* s = openSequence(t_, keep)) s->AddCallback(std::max(0.0f, at), std::move(fn));
    return *this;
}

// --- factories -------------------------------------------------------------------

namespace tween {

TweenHandle Move(GameObject* o, Vec2 to, float d) {
    return valueTween(
        o, to, d, [o] { return o->position(); }, [o](Vec2 v) { o->SetPosition(v); });
}
// The other axis is read afresh at each write, so a MoveY can run on the same object at the same
// time. MoveY and the local versions work alike.
TweenHandle MoveX(GameObject* o, float to, float d) {
    return valueTween(
        o, to, d, [o] { return o->position().x; },
        [o](float v) {
            o->SetPosition({v, o->position().y});
        });
}
TweenHandle MoveY(GameObject* o, float to, float d) {
    return valueTween(
        o, to, d, [o] { return o->position().y; },
        [o](float v) {
            o->SetPosition({o->position().x, v});
        });
}
TweenHandle LocalMove(GameObject* o, Vec2 to, float d) {
    return valueTween(
        o, to, d, [o] { return o->localPosition(); }, [o](Vec2 v) { o->SetLocalPosition(v); });
}
TweenHandle LocalMoveX(GameObject* o, float to, float d) {
    return valueTween(
        o, to, d, [o] { return o->localPosition().x; },
        [o](float v) {
            o->SetLocalPosition({v, o->localPosition().y});
        });
}
TweenHandle LocalMoveY(GameObject* o, float to, float d) {
    return valueTween(
        o, to, d, [o] { return o->localPosition().y; },
        [o](float v) {
            o->SetLocalPosition({o->localPosition().x, v});
        });
}
}  // namespace tween

namespace {
// The turn from `from` to `to` the short way: -180 < result <= 180.
float shortestTurn(float from, float to) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 350 to 10 gives -340, then 20; 180 to 0 gives -180, then 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The short way round from the angle at the start to `to`.
template <typename Get, typename Set>
class ShortRotateTween final : public PropertyTween {
public:
    ShortRotateTween(float to, Get get, Set set) : to_(to), get_(std::move(get)), set_(std::move(set)) {}

protected:
    void Begin() override {
        // Read when the tween begins, so turns made during its delay are taken into account.
        from_ = get_();
        turn_ = shortestTurn(from_, to_);
    }
    // The last step lands on the angle asked for, not on an equivalent one 360 away.
    void Apply(float k) override { set_(k == 1.0f ? to_ : from_ + turn_ * k); }

private:
    float from_ = 0.0f;
    float turn_ = 0.0f;
    float to_;
    Get get_;
    Set set_;
};

template <typename Get, typename Set>
TweenHandle rotateTween(GameObject* o, float to, float d, RotateMode mode, Get get, Set set) {
    if (!o) return {};
    // Numeric treats the angle as a plain number, so 350 to 10 goes back through 340 degrees
    // instead of on through 20.
    if (mode == RotateMode::Numeric) return valueTween(o, to, d, get, set);
    auto t = makeProperty<ShortRotateTween<Get, Set>>(o, d, to, std::move(get), std::move(set));
    return launch(std::move(t));
}
}  // namespace

namespace tween {
TweenHandle Rotate(GameObject* o, float to, float d, RotateMode mode) {
    return rotateTween(
        o, to, d, mode, [o] { return o->rotation(); }, [o](float v) { o->SetRotation(v); });
}
TweenHandle LocalRotate(GameObject* o, float to, float d, RotateMode mode) {
    return rotateTween(
        o, to, d, mode, [o] { return o->localRotation(); },
        [o](float v) { o->SetLocalRotation(v); });
}
TweenHandle Scale(GameObject* o, Vec2 to, float d) {
    return valueTween(
        o, to, d, [o] { return o->localScale(); }, [o](Vec2 v) { o->SetLocalScale(v); });
}
TweenHandle Scale(GameObject* o, float to, float d) {
    return Scale(o, Vec2{to, to}, d);
}
TweenHandle Size(GameObject* o, Vec2 to, float d) {
    return valueTween(
        o, to, d, [o] { return o->size(); }, [o](Vec2 v) { o->SetSize(v); });
}
// Changes alpha alone and leaves the rest of the colour to others. The null test must come first,
// as the object is reached through the image.
TweenHandle Fade(Image* image, float to, float d) {
    if (!image) return {};
    return valueTween(
        image->gameObject(), to, d, [image] { return image->color.a; },
        [image](float v) { image->color.a = v; }, image);
}
TweenHandle Fade(Text* text, float to, float d) {
    if (!text) return {};
    return valueTween(
        text->gameObject(), to, d, [text] { return text->color.a; },
        [text](float v) { text->color.a = v; }, text);
}
// Writes the whole colour, alpha included, so it competes with a Fade on the same image.
TweenHandle ColorTo(Image* image, Color to, float d) {
    if (!image) return {};
    return valueTween(
        image->gameObject(), to, d, [image] { return image->color; },
        [image](Color v) { image->color = v; }, image);
}
TweenHandle ColorTo(Text* text, Color to, float d) {
    if (!text) return {};
    return valueTween(
        text->gameObject(), to, d, [text] { return text->color; },
        [text](Color v) { text->color = v; }, text);
}

// Both ends are given, so nothing is read at the start. With a null target the setter must stay
// valid for as long as the tween runs.
TweenHandle Float(float from, float to, float d, std::function<void(float)> set,
                  GameObject* target) {
    auto t = makeCall(target, d, [] {}, [from, to, set = std::move(set)](float k) {
        if (set) set(Lerp(from, to, k));
    });
    return launch(std::move(t));
}

TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float d,
               GameObject* target) {
    auto read = [get = std::move(get)] { return get ? get() : 0.0f; };
    auto write = [set = std::move(set)](float v) {
        if (set) set(v);
    };
    auto t = makeProperty<ValueTween<float, decltype(read), decltype(write)>>(
        target, d, to, std::move(read), std::move(write));
    return launch(std::move(t));
}

// A tween of no length whose delay does the waiting, so fn is its OnComplete. Even 0 seconds waits
// for the next Update, and if the target dies first the tween is killed and fn is not called.
TweenHandle DelayedCall(float seconds, std::function<void()> fn, GameObject* target) {
    auto t = makeProperty(target, 0.0f);
    t->delay = std::max(0.0f, seconds);
    t->onComplete = std::move(fn);
    return launch(std::move(t));
}

Sequence NewSequence(GameObject* target) {
    auto s = newTween<SequenceImpl>();
    if (target) {
        s->hasTarget = true;
        s->target = target->SlotOf();
    }
    Sequence sequence(std::weak_ptr<TweenImpl>{s});
    // Queued while still empty, so its steps must be added before the Update that starts it.
    ts().Add(std::move(s));
    return sequence;
}

Sequence NewSequence() {
    return NewSequence(nullptr);
}

// Returns how many tweens it ended. Steps inside a sequence are passed over, even if they have
// this target; the sequence counts when it is itself tied to the object.
int Kill(GameObject* o, bool complete) {
    if (!o) return 0;
    SlotId id = o->SlotOf();
    int n = 0;
    forTopLevelOf(id, [&](TweenImpl& t) {
        ++n;
        if (complete) t.Finish();
        if (!t.killed) t.KillNow();
    });
    return n;
}

int Complete(GameObject* o) {
    if (!o) return 0;
    SlotId id = o->SlotOf();
    int n = 0;
    forTopLevelOf(id, [&](TweenImpl& t) {
        ++n;
        t.Finish();
    });
    return n;
}

bool IsTweening(GameObject* o) {
    if (!o) return false;
    SlotId id = o->SlotOf();
    bool any = false;
    // Paused and delayed tweens count as well.
    eachTopLevel([&](const TweenImpl& t) { any = any || (t.hasTarget && t.target == id); });
    return any;
}

// Works on a copy of the lists, so tweens started by the callbacks it triggers keep running.
void KillAll(bool complete) {
    forTopLevel([&](TweenImpl& t) {
        if (complete) t.Finish();
        if (!t.killed) t.KillNow();
    });
}

void SetCapacity(int tweens, int sequences) {
    TweenState& s = ts();
    // Sequences share the list with the other tweens, so the two numbers are added, negative ones
    // as 0. A new capacity also allows the warning to appear again.
    s.capacity = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    s.warnedCapacity = false;
    s.active.reserve(s.capacity);
    s.pending.reserve(s.capacity);
}

void ClearCache() {
    TweenState& s = ts();
    auto dead = [](const std::shared_ptr<TweenImpl>& t) { return t->ended() || t->nested; };
    if (s.updating) return;  // called from a tween callback: next time
    std::erase_if(s.active, dead);
    std::erase_if(s.pending, dead);
    if (s.active.capacity() > s.capacity) {
        // Shrinks towards what is in use, then reserves the set capacity again so that new tweens
        // need not grow the list.
        s.active.shrink_to_fit();
        s.active.reserve(s.capacity);
    }
    if (s.pending.capacity() > s.capacity) {
        s.pending.shrink_to_fit();
        s.pending.reserve(s.capacity);
    }
}

// A sequence counts as one, whatever the number of its steps.
int ActiveCount() {
    int n = 0;
    eachTopLevel([&](const TweenImpl&) { ++n; });
    return n;
}

}  // namespace tween
}  // namespace engine
