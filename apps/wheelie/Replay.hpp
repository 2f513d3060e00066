#pragma once
// Ride recordings: the input the devices gave each frame and the frame's length, with the seed,
// the store as the ride began and a hash of the game's build, so the ride plays again bit for
// bit (`--record FILE`, `--replay FILE`). Kept compact: a frame that repeats the one before is
// a count, so a held key costs nothing per frame. A file from another build, or one that is cut
// short or damaged, is refused with a clear line before anything runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/scene/System.hpp"
#include "engine/store/Store.hpp"

namespace engine {
class Runtime;
}

namespace wheelie {

// What a recording holds besides the frames.
struct ReplayInfo {
    std::uint64_t build = 0; // buildHash() of the game that recorded it
    std::uint64_t seed = 0;
    int scene = 0;
    std::string mode;                      // the --mode it rode; empty for none
    std::string autopilot;                 // the plan that drove it; empty when a player did
    std::int64_t account = 0;              // the rider's leaderboard account; 0 when none was known
    std::vector<engine::StoreEntry> store; // the progress as the ride began (ghost paths left out)
    std::uint64_t frames = 0;
    std::uint64_t finalHash = 0; // the physics state hash after the last frame
    double seconds = 0;          // the frames' lengths added up (read from the frames, not stored)
};

// A hash of the running game's build (the linker's build id, else the program file): any change
// to the game's code or content changes it, and a recording only plays on the build that made it.
std::uint64_t buildHash();

// The store's entries a recording keeps.
std::vector<engine::StoreEntry> storeForReplay(const engine::Store& store);

// Gathers the frames while a ride runs: call frame(dt) before each Runtime::frame(dt); the input
// is taken once the devices have fed the frame.
class ReplayRecorder : public engine::System {
public:
    explicit ReplayRecorder(engine::Input& input) : input_(input) {}
    void frame(double dt) { dt_ = dt; }
    void beginFrame() override;
    // The whole file; empty `error` when it was written.
    bool write(const std::string& file, ReplayInfo info, std::string& error);
    std::uint64_t frames() const { return frames_; }
    size_t streamBytes() const { return stream_.size(); }

private:
    void flush();
    engine::Input& input_;
    double dt_ = 0.02;
    engine::InputState state_;
    std::vector<std::uint8_t> record_, last_, written_, stream_;
    std::uint32_t repeat_ = 0;
    std::uint64_t frames_ = 0;
};

// Plays a recording's frames back in place of the devices.
class ReplayPlayer : public engine::System {
public:
    // Null with `error` set when the file cannot be played on this build.
    static std::unique_ptr<ReplayPlayer> open(const std::string& file, engine::Input& input, ReplayInfo& info,
                                              std::string& error);
    // Reads the file and checks that this build can play it.
    static bool check(const std::string& file, ReplayInfo& info, std::string& error);
    // The same, keeping the frames so that play() can start without reading the file again.
    static bool check(const std::string& file, ReplayInfo& info, std::vector<std::uint8_t>& stream, std::string& error);
    static std::unique_ptr<ReplayPlayer> play(engine::Input& input, ReplayInfo info, std::vector<std::uint8_t> stream);
    // Reads the file's header and frames without an input to play into (checks and tools).
    static bool read(const std::string& file, ReplayInfo& info, std::vector<std::uint8_t>& stream, std::string& error);
    // The same for a file's bytes already in memory; `file` only names it in the error.
    static bool parse(const std::vector<std::uint8_t>& bytes, const std::string& file, ReplayInfo& info,
                      std::vector<std::uint8_t>& stream, std::string& error);
    // The next frame's length; false after the last frame.
    bool next(double& dt);
    void beginFrame() override;
    // Gives the input back to the viewer's devices once the frame is over, so their keys are
    // pressed and let go against what the viewer holds, not against what the recording held.
    void endFrame() override;
    std::uint64_t played() const { return played_; }
    std::uint64_t total() const { return info_.frames; }
    // Seconds of the recording played so far, and its whole length.
    double elapsed() const { return elapsed_; }
    double length() const { return info_.seconds; }
    // What the viewer's own devices gave this frame, before the recording took their place.
    const engine::InputState& viewer() const { return viewer_; }

private:
    ReplayPlayer(engine::Input& input, ReplayInfo info, std::vector<std::uint8_t> stream)
        : input_(input), info_(std::move(info)), stream_(std::move(stream)) {}
    bool decodeNext();
    engine::Input& input_;
    ReplayInfo info_;
    std::vector<std::uint8_t> stream_, record_;
    size_t at_ = 0;
    std::uint32_t repeat_ = 0;
    double dt_ = 0.02;
    engine::InputState state_, viewer_;
    std::uint64_t played_ = 0;
    double elapsed_ = 0;
    bool pending_ = false, playing_ = false;
};

} // namespace wheelie
