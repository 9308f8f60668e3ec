/*
 * Looks up two Xlib functions at run time and asks the X server itself for the window's position
 * and size; without X11 the answer is empty.
 */
#include "ServerWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

std::optional<SDL_Rect> ServerWindowRect(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version field, so it has to be filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    // libX11 is already loaded by SDL; it is only looked up here.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return {};
    using Sync = int (*)(Display*, Bool);
    using Attributes = Status (*)(Display*, Window, XWindowAttributes*);
    auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(x11, "XSync"));
    auto attributes = reinterpret_cast<Attributes>(SDL_LoadFunction(x11, "XGetWindowAttributes"));
    std::optional<SDL_Rect> rect;
    XWindowAttributes a{};
    if (sync && attributes) {
        // Waits until the server has handled the requests already sent, so that a pending resize
        // is included.
        sync(info.info.x11.display, False);
        if (attributes(info.info.x11.display, info.info.x11.window, &a)) {
            rect = SDL_Rect{a.x, a.y, a.width, a.height};
        }
    }
    SDL_UnloadObject(x11);
    return rect;
#else
    (void)window;
    return {};
#endif
}
