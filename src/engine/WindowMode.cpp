/*
 * Keeps one process-wide pair of window handlers and one listener; a change request reaches the
 * backend only when both handlers are set and the state would differ, while
 * NotifyFullscreenChanged alone calls the listener.
 */
#include "engine/WindowMode.h"

#include <utility>

namespace engine {

namespace {
WindowMode current;
std::function<void(bool)> listener;
}  // namespace

void SetWindowMode(WindowMode mode) { current = std::move(mode); }

bool HasWindowMode() { return current.isFullscreen && current.setFullscreen; }

bool IsFullscreen() { return HasWindowMode() && current.isFullscreen(); }

void SetFullscreen(bool on) {
    if (HasWindowMode() && current.isFullscreen() != on) current.setFullscreen(on);
}

void SetFullscreenListener(std::function<void(bool)> l) { listener = std::move(l); }

void NotifyFullscreenChanged(bool on) {
    if (listener) listener(on);
}

}  // namespace engine
