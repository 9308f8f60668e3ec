#pragma once
// Engine-internal tween machinery (see engine/Tween.h for the game-facing API).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Tween.h"

namespace engine {

class TweenImpl {
public:
    virtual ~TweenImpl() = default;

    // settings
    double duration = 0.0;  // one loop
    double delay = 0.0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool hasTarget = false;
    SlotId target{};
    SlotId guard{};  // the animated component, when the target is one of its object's components
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // state
    double raw = 0.0;  // time including the delay
    int cycle = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool nested = false;  // owned by a sequence

    bool ended() const { return completed || killed; }
    bool targetDead() const {
        return (hasTarget && slots::Resolve(target) == nullptr) ||
               (!guard.IsNull() && slots::Resolve(guard) == nullptr);
    }
    // Delay + all loops; infinite for endless.
    double span() const;
    // One loop. A sequence that has not started yet is as long as its steps so far.
    virtual double length() const { return duration; }

    // Moves the timeline to `t` (delay included). Forward moves fire callbacks;
    // backward moves (a sequence playing back) only re-render.
    void GoTo(double t);
    void Advance(double dt) { GoTo(raw + dt); }
    void Finish();   // to the end, callbacks included
    void KillNow();  // no completion; onKill

    virtual bool IsSequence() const { return false; }

protected:
    virtual void Startup() {}                  // read start values
    virtual void Render(double playTime) = 0;  // 0..duration on the loop's own timeline
    virtual void Rewind() {}                   // a restart loop begins again
    virtual void OnKilled() {}

private:
    double playTimeFor(int c, double local) const;
    void finishCallbacks();  // the last loop's end: onUpdate, then complete
    void renderBackward(double t);
};

// A property tween: the eased progress goes to Apply; Begin reads start values.
// Neither runs once the target is gone. The plain one animates nothing (a delayed
// call); the value tweens below keep their getter, setter and values inline, so a
// tween is one allocation however many card flights start in a frame.
class PropertyTween : public TweenImpl {
protected:
    void Startup() final {
        if (!targetDead()) Begin();
    }
    void Render(double playTime) final;
    virtual void Begin() {}
    virtual void Apply(float) {}
};

// From what `get` reads at the start to `to`, written through `set`.
template <typename T, typename Get, typename Set>
class ValueTween final : public PropertyTween {
public:
    ValueTween(T to, Get get, Set set) : to_(to), get_(std::move(get)), set_(std::move(set)) {}

protected:
    void Begin() override { from_ = get_(); }
    void Apply(float k) override { set_(Lerp(from_, to_, k)); }

private:
    T from_{};
    T to_;
    Get get_;
    Set set_;
};

// Begin and Apply given as callables (stored inline, no std::function).
template <typename BeginFn, typename ApplyFn>
class CallTween final : public PropertyTween {
public:
    CallTween(BeginFn begin, ApplyFn apply) : begin_(std::move(begin)), apply_(std::move(apply)) {}

protected:
    void Begin() override { begin_(); }
    void Apply(float k) override { apply_(k); }

private:
    BeginFn begin_;
    ApplyFn apply_;
};

class SequenceImpl : public TweenImpl {
public:
    struct Step {
        double at = 0.0;
        std::shared_ptr<TweenImpl> tween;  // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Step> steps;
    double end = 0.0;        // length built so far (appends go here)
    double lastStart = 0.0;  // start of the last added step (joins go here)
    double lastTime = 0.0;

    SequenceImpl() {
        ease = Ease::Linear;
        steps.reserve(4);  // the game's flights have a few steps: one allocation for them
    }
    bool IsSequence() const override { return true; }
    void Add(double at, std::shared_ptr<TweenImpl> t);
    void AddCallback(double at, std::function<void()> fn);
    void Shift(double by);
    double length() const override;

protected:
    void Startup() override;
    void Render(double playTime) override;
    void Rewind() override;
    void OnKilled() override;

private:
    double builtLength() const;
};

}  // namespace engine
