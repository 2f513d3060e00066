/*
 * Replaces the running process with a fresh one of the same program, passing on its own arguments
 * with the replay position options swapped for new ones.
 */
#include "apps/wheelie/ReplaySeek.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace wheelie {

void replayAgainFrom(double seconds, double speed, bool paused) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        // These two options carry a value, so the argument after them is dropped too.
        if (i > 0 && (args[i] == "--replay-from" || args[i] == "--replay-speed")) {
            ++i;
            continue;
        }
        if (args[i] == "--replay-paused") continue;
        kept.push_back(args[i]);
    }
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", seconds);
    kept.insert(kept.end(), {"--replay-from", number});
    std::snprintf(number, sizeof number, "%g", speed);
    kept.insert(kept.end(), {"--replay-speed", number});
    if (paused) kept.push_back("--replay-paused");
    std::vector<char*> argv;
    // The pointers are taken once kept has stopped growing, as growth could move the strings.
    for (std::string& a : kept) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A successful execv discards whatever stdio still holds in its buffers.
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());
    std::fprintf(stderr, "wheelie: cannot start the replay again: %s\n", std::strerror(errno));
}

} // namespace wheelie
