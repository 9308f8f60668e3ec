#pragma once
// Full screen, as far as the backend can carry it out. A backend with a window installs
// the two handlers; without them (headless, tests) there is no window to change and the
// game is never full screen.
#include <functional>

namespace engine {

struct WindowMode {
    std::function<bool()> isFullscreen;
    std::function<void(bool on)> setFullscreen;
};

void SetWindowMode(WindowMode mode);  // an empty one removes the handlers
bool HasWindowMode();
bool IsFullscreen();
void SetFullscreen(bool on);

// Told the new state after every change, whoever made it (a key or the game).
void SetFullscreenListener(std::function<void(bool on)> listener);
void NotifyFullscreenChanged(bool on);

}  // namespace engine
