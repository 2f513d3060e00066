/*
 * Decides whether a posted figure is backed by its ride's recording, by having the game replay
 * that recording and reading what it reports. Verifier::verify turns away what it will not run,
 * claims one of a limited number of slots, writes the recording to a scratch folder and starts the
 * game as a child process. The exit code and both output streams come back in a Ran, which
 * judgeReplay turns into a Verdict. The slot counter is the one thing that calls on the same
 * Verifier change in common. Refusals travel as a code and message in the Verdict, not as
 * exceptions.
 */
#include "server/Verifier.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

extern char** environ;

namespace server {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A folder of its own for one re-simulation, gone with it.
struct Scratch {
    fs::path dir;
    // Tries up to eight random names. create_directory answers false for a folder that is already
    // there, so a name in use is passed over, not shared. When no try succeeds dir stays empty,
    // which the user of a Scratch must test first.
    Scratch() {
        std::random_device rd;
        std::error_code ec;
        for (int i = 0; i < 8 && dir.empty(); ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "wheelie-verify-%08x%08x", rd(), rd());
            fs::path p = fs::temp_directory_path(ec) / name;
            if (!ec && fs::create_directory(p, ec) && !ec) dir = p;
        }
        if (!dir.empty()) fs::permissions(dir, fs::perms::owner_all, ec);
    }
    ~Scratch() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// The defaults describe a run that never began. verify looks at started, then timedOut, and only
// then at the exit code and output.
struct Ran {
    bool started = false, timedOut = false;
    int exitCode = -1;
    std::string out, err;
};

// Runs `argv` with its output kept (each stream up to a limit), killed at the deadline.
Ran runBounded(const std::vector<std::string>& args, double seconds) {
    Ran r;
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps these descriptors out of the game and out of programs other threads
    // start meanwhile. The copies dup2 makes at 1 and 2 do not carry the flag, so the child still
    // has its streams.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return r;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]), close(outPipe[1]);
        return r;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&fa, errPipe[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Its own process group, so a kill at the deadline takes whatever it started too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    // The parent must drop its own write ends, or the reads below would not see end of file once
    // the child has gone.
    close(outPipe[1]), close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]), close(errPipe[0]);
        r.err = std::strerror(spawned);
        return r;
    }
    r.started = true;
    constexpr std::size_t kKeep = 256 * 1024;
    // A steady clock, so setting the system's time neither shortens nor stretches the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open = 2;
    // Both streams are read through one poll: waiting on one alone could stall while the child is
    // blocked writing to the other's full pipe.
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            r.timedOut = true;
            break;
        }
        if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                // The limit is tested before the append, so a stream may end slightly over it:
                // with 262143 bytes kept, a full read of 4096 still goes in and makes 266239. Past
                // the limit data is read and dropped, so the child does not block on a full pipe.
                if (sinks[i]->size() < kKeep) sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll ignores negative descriptors, and the cleanup after the loop relies on the
                // same mark to avoid closing one twice.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    // The child leads a group numbered by its own pid, so the negative pid reaches the whole
    // group. This must come before waitpid, which would otherwise wait on a run already past its
    // time.
    if (r.timedOut) kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child ended by a signal has no exit code and gets -1, which judgeReplay refuses like any
    // other non-zero code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Trailing line ends are skipped first, so a final newline does not yield an empty line: for
// "a\nb\n" end is 2 and begin is 1, which gives "b". Text of nothing but line ends gives an empty
// string.
std::string lastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    std::size_t begin = text.rfind('\n', end);
    return text.substr(begin == std::string::npos ? 0 : begin + 1,
                       end + 1 - (begin == std::string::npos ? 0 : begin + 1));
}

Verdict refused(std::string code, std::string message) {
    Verdict v;
    v.code = std::move(code);
    v.message = std::move(message);
    return v;
}

} // namespace

Verdict judgeReplay(int exitCode, const std::string& out, const std::string& err, const std::string& statistic,
                    std::int64_t value, std::int64_t account) {
    // A failed run is refused before its output is parsed, so a report printed ahead of a crash
    // counts for nothing.
    if (exitCode != 0) {
        // The game's own line says why: another build, a damaged file, not a recording.
        std::string why = lastLine(err);
        if (why.rfind("wheelie: ", 0) == 0) why = why.substr(9);
        return refused("not_verified", why.empty() ? "the game could not play the recording" : why);
    }
    // Whatever the game prints before its last line is ignored. With exceptions off, malformed
    // JSON becomes a discarded value, which is not an object and meets the refusal below.
    json report = json::parse(lastLine(out), nullptr, false);
    if (!report.is_object()) return refused("verifier_failed", "the game gave no report of the re-simulated ride");
    if (!report.value("replay_matched", false))
        return refused("not_verified", "the re-simulated ride does not end where the recording says it did: "
                                       "the recording was changed, or was not made as it claims");
    // Someone else's ride proves nothing of the poster, however far it went.
    std::int64_t rider = 0;
    if (auto it = report.find("replay_account"); it != report.end() && it->is_number_integer())
        rider = it->get<std::int64_t>();
    // A missing or non-integer account also leaves 0 here. Testing it before the comparison tells
    // the poster that the rider is unknown, not that the ride is somebody else's.
    if (rider == 0)
        return refused("not_verified", "the recording does not say which account rode it (it was made before "
                                       "this game had signed in to the leaderboard)");
    if (rider != account)
        return refused("not_verified", "the recording is another account's ride; only your own rides verify");
    const char* field = statistic == "wheelie" ? "ride_wheelie_record" : "endless_distance";
    double reached = 0;
    if (auto it = report.find(field); it != report.end() && it->is_number()) reached = it->get<double>();
    Verdict v;
    // Set before the comparison so that a refusal for falling short carries the figure too. With
    // 100 posted, 99.6 rounds to 100 and passes, while 99.4 rounds to 99 and is refused.
    v.reached = reached;
    // The board takes the rounded figure, so the ride reaches a value when it rounds to at least it.
    if (std::nearbyint(reached) < static_cast<double>(value)) {
        char line[160];
        std::snprintf(line, sizeof line, "the re-simulated ride reached %.1f on the %s board, short of the posted %lld",
                      reached, statistic.c_str(), static_cast<long long>(value));
        v.code = "not_verified";
        v.message = line;
        return v;
    }
    v.verified = true;
    // A scripted ride still counts as verified; the flag goes beside it so the caller can record
    // the difference.
    if (auto it = report.find("replay_autopilot");
        it != report.end() && it->is_string() && !it->get<std::string>().empty())
        v.autopilot = true;
    return v;
}

Verdict Verifier::verify(const std::string& recording, const std::string& statistic, std::int64_t value,
                         std::int64_t account) {
    if (!enabled()) return refused("verification_off", "this server does not verify recordings");
    if (recording.size() > config_.maxBytes)
        return refused("recording_too_large", "the recording is over " + std::to_string(config_.maxBytes) + " bytes");
    // Counted in whether it runs or not, so the count always comes down again.
    struct Slot {
        // With a limit of 2, a third caller raises the count to 3, is refused, and its destructor
        // brings the count back to 2. Testing the result of the atomic increment means two callers
        // cannot both claim the last slot.
        std::atomic<int>& n;
        bool taken;
        ~Slot() { --n; }
    } slot{running_, ++running_ <= config_.concurrent};
    if (!slot.taken) return refused("verifier_busy", "the server is re-simulating other rides; try again shortly");

    // Declared after the slot and so destroyed before it: the folder is removed before the slot is
    // free for another call.
    Scratch scratch;
    if (scratch.dir.empty()) return refused("verifier_failed", "the server has no room to re-simulate the ride");
    const fs::path file = scratch.dir / "ride.rec";
    {
        // The inner scope closes the stream, and with that flushes it, before the game opens the
        // file.
        std::ofstream f(file, std::ios::binary);
        f.write(recording.data(), static_cast<std::streamsize>(recording.size()));
        if (!f) return refused("verifier_failed", "the server could not keep the recording to re-simulate it");
    }
    // The profile is the scratch folder: the re-simulation writes nothing anywhere else.
    Ran ran = runBounded({config_.game, "--headless", "--profile", (scratch.dir / "profile").string(), "--replay",
                          file.string(), "--report"},
                         config_.seconds);
    // Failing to start is the server's doing, while running out of time counts against the
    // recording. RecordVerification::submit hands the update back for the first and not for the
    // second.
    if (!ran.started) return refused("verifier_failed", "the server could not start the game to re-simulate the ride");
    if (ran.timedOut) return refused("not_verified", "the re-simulated ride took longer than the server allows");
    // The game names the file it was given; the sender knows it only as their recording.
    for (const std::string& quoted : {" '" + file.string() + "'", "'" + file.string() + "'"})
        for (std::size_t at; (at = ran.err.find(quoted)) != std::string::npos;) ran.err.erase(at, quoted.size());
    return judgeReplay(ran.exitCode, ran.out, ran.err, statistic, value, account);
}

} // namespace server
