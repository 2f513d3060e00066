#pragma once
// Where the X server has a window (kept apart: Xlib's macros clash with the engine's names).
struct SDL_Window;

struct ServerGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool known = false;
};

ServerGeometry serverGeometryOf(SDL_Window* window);
