// Ride recordings (`--replay FILE`, and the bodies the server re-simulates): any file must be
// refused with a reason before anything plays, or play every frame it counted.
//
// The reader takes a path, so each input goes into one memory file opened by its /proc name.
// The input is the recording without its closing checksum, which the target adds: a mutated
// body then reaches the decoder instead of stopping at the checksum every time.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/wheelie/Replay.hpp"
#include "engine/input/Input.hpp"

namespace {

std::uint64_t fnv(const std::uint8_t* p, size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "replay: %s: %s\n", what, detail.c_str());
    std::abort();
}

int memoryFile() {
    static const int fd = [] {
        int f = memfd_create("recording", 0);
        if (f < 0) fault("memfd_create", "no memory file");
        return f;
    }();
    return fd;
}

void put(const std::vector<std::uint8_t>& bytes) {
    const int fd = memoryFile();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        fault("cannot write the memory file", std::to_string(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    const std::uint64_t sum = fnv(data, size);
    for (int i = 0; i < 8; ++i) file.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    put(file);
    const std::string path = "/proc/self/fd/" + std::to_string(memoryFile());

    wheelie::ReplayInfo info;
    std::vector<std::uint8_t> stream;
    std::string error;
    if (!wheelie::ReplayPlayer::read(path, info, stream, error)) {
        if (error.empty()) fault("refused without a reason", path);
        return 0;
    }
    // A file the reader took plays to its end: every frame it counted, each a length it accepts.
    engine::Input input;
    auto player = wheelie::ReplayPlayer::play(input, info, std::move(stream));
    double dt = 0;
    std::uint64_t played = 0;
    while (player->next(dt)) {
        if (!(dt >= 0 && dt <= 10)) fault("a frame plays with a length the reader refuses", std::to_string(dt));
        player->beginFrame();
        // A count of millions of repeats is a valid file; a few hundred thousand frames show the
        // decoder at work without one input taking seconds.
        if (++played == 200000) return 0;
    }
    if (played != info.frames) fault("played another number of frames than the file counts", std::to_string(played));
    return 0;
}
