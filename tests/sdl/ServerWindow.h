#pragma once
#include <SDL_rect.h>
#include <SDL_video.h>

#include <optional>

// The window's rectangle as the X server has it, not as SDL believes it is; empty when
// the window is not an X11 one. (Apart from the tests: Xlib's macros clash with them.)
std::optional<SDL_Rect> ServerWindowRect(SDL_Window* window);
