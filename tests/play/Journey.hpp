#pragma once
// A player at the keyboard of the real game: an X server of our own, the game's window on it in
// real time, keys pressed and let go by xdotool at wall-clock moments, screenshots of the whole
// screen, and the game's --report line once it ends.
#include <sys/types.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Image.hpp"

namespace play {

// An Xvfb of its own on a display number it picks itself; DISPLAY points at it while it lives.
class Display {
public:
    Display(int width, int height);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    bool ok() const { return pid_ > 0; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    pid_t pid_ = -1;
    int width_, height_;
    std::string error_;
};

// One run of the game on a fresh profile. Screenshots go into the working folder as
// play_<journey>_<n>_<label>.png for a look afterwards.
class Game {
public:
    Game(const Display& display, std::string journey, std::vector<std::string> args);
    ~Game(); // a game still running is ended

    // Waits until the window shows and has drawn a frame with something in it, then puts the
    // pointer over it (the keys go where the pointer is). False when the game died or nothing
    // came within `seconds`.
    bool waitReady(double seconds = 40);
    bool running();
    // Waits for the game to end by itself; its exit code, or -1 when it still runs.
    int waitExit(double seconds);
    // SIGTERM, as a desktop's logout or a window manager's kill sends it; the exit code.
    int stop();

    // Key names as xdotool knows them: Right, Up, r, p, space, Escape, Return, shift+Up.
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    void tap(const std::string& key);
    void hold(const std::string& key, double seconds);
    static void sleep(double seconds);

    engine::Image shot(const std::string& label);
    // The last JSON line the game printed; null when there is none (yet).
    nlohmann::json report() const;
    std::string errors() const; // what it wrote to stderr

private:
    void launch();
    const Display& display_;
    std::string journey_, profile_, out_, err_;
    std::vector<std::string> args_;
    bool relaunched_ = false;
    pid_t pid_ = -1;
    int exitCode_ = -1;
    int shots_ = 0;
};

} // namespace play
