#pragma once
// Game time and real time, and delayed/repeating calls by name.
//
// Game time advances by realDt * timeScale each frame; real (unscaled) time by
// realDt. Delayed calls run on game time. Callbacks run inside Engine::Frame,
// after the components' Update (see engine/Engine.h for the frame order).
#include <functional>
#include <string>
#include <string_view>

#include "engine/Handle.h"

namespace engine {

class Time {
public:
    static double time();              // game seconds since start
    static float deltaTime();          // game seconds of this frame
    static double unscaledTime();      // real seconds since start
    static float unscaledDeltaTime();  // real seconds of this frame
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values read as 0
    static long long frameCount();
    // Frames per second the backend aims for (the backend reads it).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// Who a delayed call or routine belongs to. Built from a live component or
// object (it keeps no pointer, so it may outlive them); its calls and routines
// end when that component or object is destroyed. Cancelling is per owner (and
// name), so two components on one object have their own calls.
struct Owner {
    Owner(const Component* c);   // NOLINT: implicit on purpose
    Owner(const GameObject* o);  // NOLINT
    const void* key = nullptr;
    SlotId object{};  // liveness: the owner's own slot
};

// Calls `fn` once after `delay` seconds of game time.
void Invoke(Owner owner, std::string name, float delay, std::function<void()> fn);
// Calls `fn` after `delay`, then every `rate` seconds (rate <= 0: once, with a
// warning). A long frame catches up: every due call runs, in time order.
void InvokeRepeating(Owner owner, std::string name, float delay, float rate,
                     std::function<void()> fn);
// Cancels all of the owner's calls, or those with one name. Safe inside a callback.
void CancelInvoke(Owner owner);
void CancelInvoke(Owner owner, std::string_view name);
bool IsInvoking(Owner owner);
bool IsInvoking(Owner owner, std::string_view name);

}  // namespace engine
