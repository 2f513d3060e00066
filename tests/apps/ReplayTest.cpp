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
          Case{"empty", "", "not a ride recording"}, Case{"text", "hello, not a replay", "not a ride recording"}}) {
        writeBytes(home->file(c.name), c.bytes);
        testing::Run r = replay(home->file(c.name));
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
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
