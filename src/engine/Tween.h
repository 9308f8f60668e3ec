#pragma once
// Tweens: timing kept apart from the effect.
//
// A tween tracks its elapsed time (delay, loops, direction) and hands a 0..1
// eased progress to the thing it animates. Start values are read when the tween
// starts (after its delay), so a tween appended in a sequence starts from
// wherever the previous step left the object. Tweens advance in the tween
// phase of Engine::Frame on game time (or real time with SetUnscaled); a tween
// made during a frame's tween phase (e.g. in a completion callback) first
// advances in the next frame. Time left over when a step or loop ends flows
// into the next step/loop, so long chains do not drift.
//
// Tweens and sequences are bound weakly to their target object: once it is
// destroyed the tween is killed (no completion callback) and never touches it
// again. A step inside a sequence whose own target is gone is killed the same
// way; the rest of the sequence plays on.
//
//   tween::Move(card, {960, 300}, 0.5f).SetEase(Ease::Linear).OnComplete([]{...});
//   auto s = tween::NewSequence(card);
//   s.Append(tween::Move(card, a, 0.5f)).Join(tween::Scale(card, 0.7f, 0.2f))
//    .Append(tween::Fade(image, 0, 0.4f)).AppendCallback([]{...});
#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class Image;
class Text;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InCubic, OutCubic, InOutSine };
float EaseValue(Ease ease, float t);  // t in 0..1

enum class LoopType {
    Restart,  // every loop starts again from the start values
    Yoyo,     // forward, then backward, ...
};

// How a rotate tween reaches its angle (see tween::Rotate).
enum class RotateMode { Shortest, Numeric };

class TweenImpl;  // engine-internal
class SequenceImpl;

// Weak handle to a running tween; every call is a no-op once it has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenImpl> t) : t_(std::move(t)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops = -1: endless. Values below 1 other than -1 read as 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetUnscaled(bool realTime = true);
    TweenHandle& SetTarget(GameObject* target);  // bind lifetime and Kill/Complete(obj)
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);  // end of every loop
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnKill(std::function<void()> fn);  // killed before completing (Kill, target gone)

    void Pause();
    void Play();
    void Kill(bool complete = false);
    void Complete();  // jump to the end, callbacks included

    bool IsActive() const;  // not ended (killed or completed)
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed() const;                           // seconds, delay excluded, loops included
    float Duration(bool includeLoops = true) const;  // -1 for endless
    std::shared_ptr<TweenImpl> Lock() const { return t_.lock(); }

protected:
    std::weak_ptr<TweenImpl> t_;
};

class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<TweenImpl> t) : TweenHandle(std::move(t)) {}

    // Each of these takes the tween out of the running list; the sequence owns
    // it from then on. A sequence that has started takes no more steps.
    Sequence& Append(const TweenHandle& t);
    Sequence& Join(const TweenHandle& t);  // starts with the previously added step
    Sequence& Prepend(const TweenHandle& t);
    Sequence& Insert(float atSeconds, const TweenHandle& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

namespace tween {

// Positions are canvas coordinates (Move) or parent space (LocalMove).
TweenHandle Move(GameObject* o, Vec2 to, float duration);
TweenHandle MoveX(GameObject* o, float to, float duration);
TweenHandle MoveY(GameObject* o, float to, float duration);
TweenHandle LocalMove(GameObject* o, Vec2 to, float duration);
TweenHandle LocalMoveX(GameObject* o, float to, float duration);
TweenHandle LocalMoveY(GameObject* o, float to, float duration);
// Z rotation in degrees. Shortest (the default) turns the short way round to the
// angle and ends exactly on `toDegrees` (180 to -11 turns 169 degrees, not 191);
// Numeric goes from the current angle to the value given, so 0 to 360 is one
// whole turn and 0 to 720 two.
TweenHandle Rotate(GameObject* o, float toDegrees, float duration,
                   RotateMode mode = RotateMode::Shortest);  // world
TweenHandle LocalRotate(GameObject* o, float toDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);  // local
TweenHandle Scale(GameObject* o, Vec2 to, float duration);
TweenHandle Scale(GameObject* o, float to, float duration);
TweenHandle Size(GameObject* o, Vec2 to, float duration);
TweenHandle Fade(Image* image, float toAlpha, float duration);
TweenHandle Fade(Text* text, float toAlpha, float duration);
TweenHandle ColorTo(Image* image, Color to, float duration);
TweenHandle ColorTo(Text* text, Color to, float duration);
// Generic: `set` gets from + (to - from) * easedProgress. Bind with `target`.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> set,
                  GameObject* target = nullptr);
// Generic with the start value read when the tween starts.
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
               GameObject* target = nullptr);
// A delay that only calls back: DelayedCall(1.0f, fn).
TweenHandle DelayedCall(float seconds, std::function<void()> fn, GameObject* target = nullptr);
// A sequence bound to `target`: destroying it kills the sequence (no completion),
// and tween::Kill / Complete of it reach the sequence. Pass the object the
// sequence animates or belongs to; nullptr makes a sequence no object owns,
// which only KillAll or its handle stop.
Sequence NewSequence(GameObject* target);
[[deprecated("bind the sequence to its object: NewSequence(target)")]] Sequence NewSequence();

// Top-level tweens whose target is `o`: the property tweens made on `o` or on
// one of its components, and the sequences made for `o` (or given it with
// SetTarget). Steps inside a sequence follow their sequence.
int Kill(GameObject* o, bool complete = false);
int Complete(GameObject* o);
bool IsTweening(GameObject* o);
void KillAll(bool complete = false);

// Room reserved for running tweens and sequences; more still run (the lists
// grow and a warning is logged once).
void SetCapacity(int tweens, int sequences);
// Drops finished tweens' storage and gives back memory above the capacity.
void ClearCache();
int ActiveCount();  // running top-level tweens and sequences

}  // namespace tween
}  // namespace engine
