/*
 * Asks the X server for a window's size and its place on the root window; known stays false if SDL
 * has no X11 window or a query fails.
 */
#include "XGeometry.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

ServerGeometry serverGeometryOf(SDL_Window* window) {
    ServerGeometry g;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return g;
    Display* d = info.info.x11.display;
    // Handles the requests already sent first, so the answers below reflect them.
    XSync(d, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return g;
    Window child = 0;
    if (!XTranslateCoordinates(d, info.info.x11.window, DefaultRootWindow(d), 0, 0, &g.x, &g.y, &child)) return g;
    g.width = a.width;
    g.height = a.height;
    g.known = true;
    return g;
}
