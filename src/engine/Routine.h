#pragma once
// Step-wise routines as C++20 coroutines:
//
//   engine::Routine MatchFlow::WaitForWarning() {
//       co_await engine::WaitForSeconds{2};
//       ...fade the warning...
//   }
//   engine::StartCoroutine(&gm_, WaitForWarning());  // owned by the GameManager
//
// A routine runs at once up to its first co_await, then resumes inside later
// frames, after the components' Update. It ends when it returns, when
// StopCoroutine/StopAllCoroutines names it, or when its owner is destroyed; its
// frame (locals included) is freed then. A routine that stops itself or
// destroys its owner is ended safely when it next suspends. Hiding the owner
// (SetActive(false)) does not pause or stop its routines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/Time.h"

namespace engine {

enum class WaitKind { None, GameTime, RealTime, NextFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0.0;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;  // logged; the routine ends
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// co_await WaitForSeconds{2}: resumes once 2 s of game time have passed.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{1}: the same on real (unscaled) time.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies one started routine (0 = none).
using RoutineId = uint64_t;

RoutineId StartCoroutine(Owner owner, Routine routine);
void StopCoroutine(RoutineId id);
void StopAllCoroutines(Owner owner);
bool IsRunning(RoutineId id);
int RunningCoroutineCount(Owner owner);

}  // namespace engine
