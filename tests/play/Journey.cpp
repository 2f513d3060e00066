/*
 * Starts a private Xvfb server, runs the game on it as a child process, and plays it from outside
 * with xdotool key events and ImageMagick's import for screenshots. A Display has to exist before
 * a Game and outlive it: its constructor sets DISPLAY in this process, the children inherit that
 * through environ, and Game keeps a reference to it. Game captures the child's stdout and stderr
 * in files in a temporary folder, which waitReady, report and errors read back. Tests call
 * waitReady before sending keys, and stop or waitExit before reading the report.
 */
#include "tests/play/Journey.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/render/Renderer.hpp"
#include "tests/play/ScreenCheck.hpp"

extern char** environ;

namespace play {

namespace {

using clock = std::chrono::steady_clock;

double since(clock::time_point t) { return std::chrono::duration<double>(clock::now() - t).count(); }

// Runs a helper program to its end with the test's own environment (DISPLAY included); its
// output goes to `out` when given, else nowhere.
int run(const std::vector<std::string>& argv, const std::string& out = "/dev/null") {
    // The pointers borrow the strings in argv, which stay alive until the child has been waited
    // for.
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC makes each call replace the earlier output, so a caller that polls with one file
    // never reads a stale result.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A helper killed by a signal gives -1, the same as one that could not be spawned, so callers
    // need only compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that is missing or can't be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A binary PPM (P6, 8 bits) as an opaque RGBA image; empty on anything else.
engine::Image readPpm(const std::string& path) {
    std::string d = readFile(path);
    engine::Image img;
    std::istringstream in(d);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return img;
    // For the header "P6\n2 1\n255\n" the stream stops at offset 10, right after 255, so the
    // pixels begin at 11 and the file needs at least 17 bytes.
    size_t at = static_cast<size_t>(in.tellg()) + 1; // one whitespace byte after the maximum
    if (d.size() < at + static_cast<size_t>(w) * h * 3) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        img.rgba[i * 4 + 0] = static_cast<std::uint8_t>(d[at + i * 3 + 0]);
        img.rgba[i * 4 + 1] = static_cast<std::uint8_t>(d[at + i * 3 + 1]);
        img.rgba[i * 4 + 2] = static_cast<std::uint8_t>(d[at + i * 3 + 2]);
        img.rgba[i * 4 + 3] = 255;
    }
    return img;
}

pid_t startXvfb(int width, int height, std::string& display, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe";
        return -1;
    }
    // Only the read end is closed on exec. The write end must stay open in the server, which gets
    // its number through -displayfd.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> a;
    for (std::string& s : args) a.push_back(s.data());
    a.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's copy of the write end closed, a server that dies early makes read return
    // 0, which ends the loop below before the 15 seconds are up.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = "Xvfb is not installed";
        return -1;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto t0 = clock::now();
    while (since(t0) < 15 && number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 500) <= 0) continue;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        // A server that never reported a display is ended and reaped here, so a further attempt
        // leaves no child behind.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        error = "Xvfb did not start";
        return -1;
    }
    display = ":" + number.substr(0, number.find('\n'));
    return pid;
}

} // namespace

Display::Display(int width, int height) : width_(width), height_(height) {
    // Only the server's start is tried again: on a busy machine a start can lose a race for a
    // display number or time out; nothing a journey asserts is retried.
    for (int attempt = 0; attempt < 3 && pid_ < 0; ++attempt) {
        std::string display;
        pid_ = startXvfb(width, height, display, error_);
        if (pid_ > 0) setenv("DISPLAY", display.c_str(), 1);
    }
}

Display::~Display() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

Game::Game(const Display& display, std::string journey, std::vector<std::string> args)
    : display_(display), journey_(std::move(journey)), args_(std::move(args)) {
    char dir[] = "/tmp/wheelie-play-XXXXXX";
    // Without a folder profile_ stays empty and pid_ stays -1: running and waitReady then return
    // false, and the destructor deletes nothing.
    if (!mkdtemp(dir)) return;
    profile_ = dir;
    out_ = profile_ + "/stdout";
    err_ = profile_ + "/stderr";
    launch();
}

void Game::launch() {
    std::vector<std::string> argv = {WHEELIE_GAME, "--profile", profile_ + "/profile"};
    argv.insert(argv.end(), args_.begin(), args_.end());
    std::vector<char*> a;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // running takes any code from 0 up as "already ended", so a relaunch after stop must clear the
    // old one.
    exitCode_ = -1;
    if (posix_spawn(&pid_, a[0], &fa, nullptr, a.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
}

Game::~Game() {
    if (running()) stop();
    if (!profile_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(profile_, ec);
    }
}

bool Game::running() {
    // A child can be reaped only once, so after that the stored exit code answers instead of
    // another waitpid.
    if (pid_ <= 0 || exitCode_ >= 0) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    // A normal exit keeps its own code; death by a signal becomes 128 plus its number, so 143 for
    // SIGTERM and 137 for SIGKILL. A stop that returns 0 therefore means the game handled SIGTERM
    // and exited by itself.
    exitCode_ =
        r == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return false;
}

int Game::waitExit(double seconds) {
    auto t0 = clock::now();
    while (running() && since(t0) < seconds) sleep(0.05);
    // Asking once more after the deadline catches a game that ended during the last sleep.
    return running() ? -1 : exitCode_;
}

int Game::stop() {
    if (!running()) return exitCode_;
    kill(pid_, SIGTERM);
    if (waitExit(20) < 0) {
        kill(pid_, SIGKILL);
        waitExit(5);
    }
    return exitCode_;
}

bool Game::waitReady(double seconds) {
    auto t0 = clock::now();
    const std::string list = profile_ + "/windows";
    while (since(t0) < seconds) {
        // A game that could not open its window runs on without one; that start is tried once
        // more, on a fresh profile, as an X server that lost a start-up race is.
        if (!relaunched_ && errors().find("no window (") != std::string::npos) {
            relaunched_ = true;
            stop();
            std::error_code ec;
            std::filesystem::remove_all(profile_ + "/profile", ec);
            launch();
            // The second start gets the full time again, so the call can take longer than
            // `seconds`.
            t0 = clock::now();
            continue;
        }
        if (!running()) return false;
        if (run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_)}, list) == 0 &&
            !readFile(list).empty()) {
            std::string grab = profile_ + "/ready.ppm";
            // A window can be listed before it has painted anything, hence the colour count. An
            // unreadable grab is an empty image with 0 colours, and the loop tries again.
            if (run({"import", "-window", "root", "-depth", "8", "ppm:" + grab}) == 0 &&
                screencheck::distinctColours(readPpm(grab), screencheck::whole(readPpm(grab))) > 40) {
                std::string id = readFile(list);
                id = id.substr(0, id.find('\n'));
                run({"xdotool", "mousemove", std::to_string(display_.width() / 2),
                     std::to_string(display_.height() / 2)});
                run({"xdotool", "windowfocus", id});
                // The ride's behaviours find the bike a second after the scene starts.
                sleep(1.5);
                // The game may have died during the settling time, so its state is asked again.
                return running();
            }
        }
        sleep(0.25);
    }
    return false;
}

// The key goes to the X server and stays down until keyUp, whatever the game does meanwhile.
void Game::keyDown(const std::string& key) { run({"xdotool", "keydown", key}); }
void Game::keyUp(const std::string& key) { run({"xdotool", "keyup", key}); }
void Game::tap(const std::string& key) {
    keyDown(key);
    // At 60 frames a second this holds the key for about five frames.
    sleep(0.08);
    keyUp(key);
}
void Game::hold(const std::string& key, double seconds) {
    keyDown(key);
    sleep(seconds);
    keyUp(key);
}
void Game::sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

engine::Image Game::shot(const std::string& label) {
    std::string grab = profile_ + "/shot.ppm";
    engine::Image img;
    if (run({"import", "-window", "root", "-depth", "8", "ppm:" + grab}) == 0) img = readPpm(grab);
    char name[256];
    // The counter rises even when the grab fails, so a gap in the numbers marks a lost shot. The
    // first shot of journey "ride" labelled "throttle-3s" is play_ride_01_throttle-3s.png.
    std::snprintf(name, sizeof name, "play_%s_%02d_%s.png", journey_.c_str(), ++shots_, label.c_str());
    if (img.width > 0) engine::writePng(img, (std::filesystem::current_path() / name).string());
    return img;
}

nlohmann::json Game::report() const {
    std::istringstream in(readFile(out_));
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '{') last = line;
    if (last.empty()) return nullptr;
    // Exceptions are off: a line cut short gives a discarded value, for which is_object is false,
    // just as it is for the null above.
    return nlohmann::json::parse(last, nullptr, false);
}

std::string Game::errors() const { return readFile(err_); }

} // namespace play
