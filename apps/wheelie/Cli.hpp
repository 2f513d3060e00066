#pragma once
// The game's command line: what a player and a tester can ask of `wheelie`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wheelie {

struct CliOptions {
    bool help = false;
    bool headless = false;
    std::string scene;   // index or name; empty: the first scene
    std::string profile; // folder of the progress store; empty: the default
    long frames = -1;    // quit after this many frames; -1: run until closed
    std::optional<std::uint64_t> seed;
    std::string screenshot; // write a PNG of the last frame here
    long benchFrames = -1;  // render this many frames and report frames per second
    bool noShadows = false; // draw without shadows (the renderer's `shadows` setting off)
    // `--window WxH`: the windowed size asked for (never more than the screen's usable area); 0: the default.
    int windowWidth = 0, windowHeight = 0;

    // A ride chosen on the command line: `--level N --bike B [--autopilot PLAN --seconds S --report]`.
    long level = -1;       // -1: the stored level
    long bike = -1;        // -1: the stored bike
    std::string autopilot; // scripted input; empty: the player rides
    double seconds = -1;   // game seconds to ride; -1: until closed
    bool report = false;   // print one JSON line about the ride at the end
    // Counted runs step 0.02 s a frame unless these ask for a player's frame times.
    double frameHz = -1;       // frames per second of game time; -1: one fixed step a frame
    double frameJitter = 0;    // seeded spread of each frame's time, as a fraction (0 to 0.9)
    std::string mode;          // `--mode NAME`: the ride a mode button starts (Modes.hpp)
    std::string record;        // `--record FILE`: keep the ride's input to play again
    std::string replay;        // `--replay FILE`: play a recorded ride again
    std::string ghost;         // `--ghost FILE`: race a recorded ride as a ghost
    double replayFrom = 0;     // `--replay-from S`: show the replay from S seconds in
    double replaySpeed = 1;    // `--replay-speed X`: the windowed replay's pace
    bool replayPaused = false; // `--replay-paused`: the windowed replay starts paused
    // `--online HOST:PORT [--room NAME] [--players N]`: the online race through that room server.
    std::string online;
    std::string room; // join this room, or create it when there is none
    long players = 0; // as master, start once this many are in and ready

    // `wheelie progress <action> [FILE] [--yes]`
    std::string progressAction; // dump, export, import, reset
    std::string progressFile;
    bool yes = false;
};

struct CliResult {
    CliOptions options;
    std::string error; // one line; empty when the command line is good
    bool ok() const { return error.empty(); }
};

CliResult parseCli(const std::vector<std::string>& args);

// Empty when `dir` is a folder or can be made one; otherwise why it cannot (a file is in the way).
std::string profileFolderProblem(const std::string& dir);
std::string usage();

} // namespace wheelie
