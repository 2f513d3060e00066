#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 context, and the event pump that feeds
// Input at the start of every frame. Escape and the close button reach the game as the back key.
#include <memory>
#include <string>

#include "engine/render/Renderer.hpp"
#include "engine/scene/Context.hpp"
#include "engine/scene/System.hpp"

namespace engine {

struct WindowSettings {
    std::string title = "wheelie";
    int width = 1280; // asked for; the window opens smaller when the display's usable area is
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    int frameCap = 0;             // frames per second at most; 0: no cap beyond vsync
    std::string screenshotFolder; // where F12 saves; empty: the current directory
};

// A window's place on the desktop, in window units.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// Where a window of the asked size goes on a display's usable area: shrunk to fit it (keeping
// its shape, so the canvas is not squeezed) and centred on it. `frame` is what the window
// manager adds around it (title bar, borders), so the decorated window fits too.
WindowRect fitWindow(int width, int height, const WindowRect& usable, const WindowRect& frame = {});

class Window : public System {
public:
    // nullptr, with the reason in `error`, when there is no display or no GL 3.3.
    static std::unique_ptr<Window> open(Context& ctx, const WindowSettings& settings, std::string* error);
    ~Window() override;

    void beginFrame() override; // pumps the events into Input
    void endFrame() override;   // holds the frame cap

    int width() const; // window units, as pointers report them
    int height() const;
    bool fullscreen() const;
    // Fullscreen is the desktop's mode (no mode switch); leaving it brings back the windowed
    // size and place it had.
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    void setVsync(bool on);
    void setFrameCap(int fps) { settings_.frameCap = fps < 0 ? 0 : fps; }
    const WindowSettings& settings() const { return settings_; }
    void setScreenshotFolder(std::string folder) { settings_.screenshotFolder = std::move(folder); }

    // The close button is the back key, so a scene can answer it. A second press within a
    // few seconds means the player really wants out; the app loop reads this and quits.
    bool closeRequested() const { return closeRequested_; }

    // What the GL renderer draws into.
    GlSurface surface();
    // The window's place now, and the one it goes back to when it leaves fullscreen.
    WindowRect rect() const;
    WindowRect windowedRect() const { return windowed_; }

    // A fresh file name in the screenshot folder.
    std::string nextScreenshotPath() const;

    struct Impl;

private:
    Window(Context& ctx, WindowSettings settings);
    Context& ctx_;
    WindowSettings settings_;
    std::unique_ptr<Impl> impl_;
    WindowRect windowed_;
    bool closeRequested_ = false;
};

} // namespace engine
