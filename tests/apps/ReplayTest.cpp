// `wheelie --record FILE` and `--replay FILE`: a minute of the endless run played again ends on
// the same physics state; the ride sets a distance record and its ghost; a recording from
// another build, a damaged one and one cut short are refused with a line that says so.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tests/apps/ReportLine.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

using engine::testing::TempDir;
using testing::lastReport;
using testing::runWheelie;

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The file's own check, so a test can make a file that is whole but from elsewhere.
void resum(std::string& b) {
    std::uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i + 8 < b.size(); ++i) h = (h ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) b[b.size() - 8 + i] = static_cast<char>(h >> (8 * i));
}

// Reads and writes the counts of a recording as its own format does.
std::uint64_t getVar(const std::string& b, size_t& at) {
    std::uint64_t v = 0;
    for (int shift = 0; at < b.size() && shift < 64; shift += 7) {
        const auto c = static_cast<unsigned char>(b[at++]);
        v |= static_cast<std::uint64_t>(c & 0x7f) << shift;
        if (!(c & 0x80)) break;
    }
    return v;
}
void putVar(std::string& out, std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) out += static_cast<char>(v | 0x80);
    out += static_cast<char>(v);
}

// The recording with its first frame repeated `repeat` times instead, and the frame count in
// the header made to agree, so only the count itself can give it away.
std::string withFirstRepeat(const std::string& whole, std::uint64_t repeat) {
    size_t at = 8 + 4 + 8 + 8 + 4;
    for (int s = 0; s < 2; ++s) at += getVar(whole, at); // mode, autopilot
    const std::uint64_t entries = getVar(whole, at);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const char kind = whole[at++];
        at += getVar(whole, at);
        if (kind == 2) at += getVar(whole, at);
        else at += 4;
    }
    const size_t framesAt = at;
    std::uint64_t frames = 0;
    for (int i = 0; i < 8; ++i)
        frames |= static_cast<std::uint64_t>(static_cast<unsigned char>(whole[at + i])) << (8 * i);
    at += 16;
    const size_t lenAt = at;
    const std::uint64_t len = getVar(whole, at);
    const size_t streamAt = at;
    const std::uint64_t first = getVar(whole, at);
    std::string stream;
    putVar(stream, repeat);
    stream += whole.substr(at, streamAt + len - at);
    frames = frames - first + repeat;
    std::string out = whole.substr(0, framesAt);
    for (int i = 0; i < 8; ++i) out += static_cast<char>(frames >> (8 * i));
    out += whole.substr(framesAt + 8, lenAt - framesAt - 8);
    putVar(out, stream.size());
    out += stream;
    out.append(8, '\0');
    resum(out);
    return out;
}

class Recording : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new TempDir;
        file = home->file("minute.rec");
        recorded = new testing::Run(runWheelie({"--headless", "--profile", home->file("p"), "--mode", "endless",
                                                "--autopilot", "auto", "--seconds", "60", "--record", file, "--report"},
                                               home->path().string()));
    }
    static void TearDownTestSuite() {
        delete recorded;
        delete home;
    }
    testing::Run replay(const std::string& f) {
        return runWheelie({"--headless", "--replay", f, "--report"}, home->path().string());
    }
    static TempDir* home;
    static std::string file;
    static testing::Run* recorded;
};
TempDir* Recording::home = nullptr;
std::string Recording::file;
testing::Run* Recording::recorded = nullptr;

TEST_F(Recording, AMinutePlayedAgainEndsOnTheSameState) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->err;
    nlohmann::json rec = lastReport(*recorded);
    EXPECT_EQ(rec["recorded_frames"], 3000);
    EXPECT_GT(rec["endless_distance"].get<int>(), 1000); // past the finish gate: the ghost is stored
    EXPECT_EQ(rec["endless_record"].get<double>(), rec["endless_distance"].get<double>());
    EXPECT_LT(rec["ghost_record_time"].get<double>(), 98);
    EXPECT_LT(bytesOf(file).size(), 100000u);
    // The run ended by its seconds, not a fall: its distance record is in the profile all the same.
    testing::Run dump = runWheelie({"progress", "dump", "--profile", home->file("p")}, home->path().string());
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    nlohmann::json stored = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << dump.out;
    EXPECT_EQ(stored.dump().find("endlessrecord2a") != std::string::npos, true) << dump.out;

    testing::Run played = replay(file);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json rep = lastReport(played);
    EXPECT_EQ(rep["state_hash"], rec["state_hash"]);
    EXPECT_EQ(rep["replay_frames"], 3000);
    EXPECT_EQ(rep["replay_matched"], true);
    EXPECT_EQ(rep["endless_distance"], rec["endless_distance"]);
}

TEST_F(Recording, ARecordingFromAnotherBuildIsRefused) {
    std::string b = bytesOf(file);
    ASSERT_GT(b.size(), 40u);
    b[12] = static_cast<char>(b[12] ^ 0x5a); // the build hash follows the magic and the version
    resum(b);
    writeBytes(home->file("other.rec"), b);
    testing::Run r = replay(home->file("other.rec"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("another build of the game"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Recording, DamagedCutShortAndForeignFilesAreRefusedWithoutACrash) {
    const std::string whole = bytesOf(file);
    struct Case {
        std::string name, bytes, says;
    };
    std::string flipped = whole;
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x10);
    // Damage that the file's check no longer catches must still be caught by reading it.
    std::string lying = whole.substr(0, whole.size() / 2);
    lying.append(8, '\0');
    resum(lying);
    for (const Case& c :
         {Case{"flipped", flipped, "damaged"}, Case{"cut", whole.substr(0, whole.size() - 100), "damaged"},
          Case{"header", whole.substr(0, 10), "not a ride recording"}, Case{"lying", lying, "damaged"},
          Case{"empty", "", "not a ride recording"}, Case{"text", "hello, not a replay", "not a ride recording"},
          // A count cut to 32 bits played for days; one far past any ride is damage too.
          Case{"wrapping_count", withFirstRepeat(whole, 1ull << 32), "damaged"},
          Case{"days_long", withFirstRepeat(whole, 50ull * 24 * 3600 * 50), "damaged"}}) {
        writeBytes(home->file(c.name), c.bytes);
        testing::Run r = replay(home->file(c.name));
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
    // The file as it is, with a count it can hold, still plays: the cases above fail for their count.
    writeBytes(home->file("rewritten"), withFirstRepeat(whole, 3));
    testing::Run rewritten =
        runWheelie({"--headless", "--replay", home->file("rewritten"), "--report"}, home->path().string());
    EXPECT_EQ(rewritten.err.find("damaged"), std::string::npos) << rewritten.err;
    testing::Run folder = replay(home->path().string());
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("is a folder, not a ride recording"), std::string::npos) << folder.err;
    testing::Run missing = replay(home->file("nothing-here.rec"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

// A recording raced as a ghost rides beside this ride and changes nothing in it; a ghost file
// that cannot be played is refused before the ride starts.
TEST_F(Recording, AGhostRidesBesideAndChangesNothing) {
    auto ride = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless",  "--profile", home->file("g"), "--mode", "endless",
                                      "--autopilot", "throttle",  "--seconds",     "10",     "--report"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runWheelie(args, home->path().string());
    };
    testing::Run alone = ride({}), raced = ride({"--ghost", file});
    ASSERT_EQ(raced.exitCode, 0) << raced.err;
    EXPECT_EQ(lastReport(raced)["state_hash"], lastReport(alone)["state_hash"]);
    writeBytes(home->file("junk.rec"), "junk");
    testing::Run refused = ride({"--ghost", home->file("junk.rec")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("not a ride recording"), std::string::npos) << refused.err;
}

} // namespace
} // namespace wheelie
