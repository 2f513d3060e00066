// `wheelie progress ...` and the game's --profile, run as the real program on temp profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"
#include "tests/apps/RunWheelie.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace wheelie {
namespace {

namespace fs = std::filesystem;
using engine::testing::readAll;
using engine::testing::TempDir;
using engine::testing::writeAll;
using testing::linesOf;
using testing::runWheelie;

std::string storeFile(const std::string& profile) { return profile + "/progress.db"; }

// Opens a profile's store directly, as the game would.
struct Profile {
    explicit Profile(std::string dir) : dir(std::move(dir)) { log.setEcho(false); }
    std::unique_ptr<engine::Store> open() { return engine::openSqliteStore(storeFile(dir), log); }
    std::vector<engine::StoreEntry> entries() { return open()->entries(); }
    std::string dir;
    engine::Log log;
};

bool sameEntries(const std::vector<engine::StoreEntry>& a, const std::vector<engine::StoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n) {
        const auto &x = a[n], &y = b[n];
        bool sameFloat = std::memcmp(&x.f, &y.f, sizeof x.f) == 0 || (std::isnan(x.f) && std::isnan(y.f));
        if (x.key != y.key || x.kind != y.kind || x.i != y.i || !sameFloat || x.s != y.s) return false;
    }
    return true;
}

// Progress with every kind and the awkward values a real store can hold.
void seed(engine::Store& s) {
    s.setInt("coins", 1284567);
    s.setInt("maa", 0);
    s.setInt("min", std::numeric_limits<int>::min());
    s.setFloat("0chassiscolor3", 0.3683f);
    s.setFloat("myrecord", 123.456f);
    s.setFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.setFloat("big", std::numeric_limits<float>::max());
    s.setFloat("minus zero", -0.0f);
    s.setFloat("besttime1", std::numeric_limits<float>::infinity());
    s.setFloat("odd", std::numeric_limits<float>::quiet_NaN());
    s.setString("myname", "Zodirevode4711");
    s.setString("quote\"key", "line\nbreak \"quoted\" \\ ✓");
    s.setString("lastday", "");
}

class ProgressCli : public ::testing::Test {
protected:
    TempDir home;
    std::string profile = (home.path() / "profile").string();
    std::vector<std::string> withProfile(std::vector<std::string> args) {
        args.push_back("--profile");
        args.push_back(profile);
        return args;
    }
};

TEST_F(ProgressCli, DumpExportImportRoundTrip) {
    Profile p(profile);
    seed(*p.open());
    const auto original = p.entries();

    auto dumped = runWheelie(withProfile({"progress", "dump"}), home.path());
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "");
    EXPECT_NE(dumped.out.find("\"format\": \"wheelie-progress\""), std::string::npos) << dumped.out;
    EXPECT_NE(dumped.out.find("\"coins\": {\"int\":1284567}"), std::string::npos) << dumped.out;
    EXPECT_NE(dumped.out.find("\"0chassiscolor3\": {\"float\":0.3683}"), std::string::npos) << dumped.out;

    const std::string file = home.file("backup.json");
    auto exported = runWheelie(withProfile({"progress", "export", file}), home.path());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(readAll(file), dumped.out);

    auto reset = runWheelie(withProfile({"progress", "reset", "--yes"}), home.path());
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_TRUE(p.entries().empty());

    auto imported = runWheelie(withProfile({"progress", "import", file}), home.path());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_TRUE(sameEntries(p.entries(), original));

    // And into a profile that never existed.
    Profile other((home.path() / "other").string());
    auto elsewhere = runWheelie({"progress", "import", file, "--profile", other.dir}, home.path());
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
    EXPECT_TRUE(sameEntries(other.entries(), original));
}

TEST_F(ProgressCli, ImportReplacesWhatWasThere) {
    Profile p(profile);
    {
        auto s = p.open();
        s->setInt("coins", 1);
        s->setInt("stale", 1);
    }
    writeAll(home.file("in.json"),
             R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":99},"myname":{"string":"x"}}})");
    auto r = runWheelie(withProfile({"progress", "import", home.file("in.json")}), home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = p.open();
    EXPECT_EQ(s->getInt("coins"), 99);
    EXPECT_EQ(s->getString("myname"), "x");
    EXPECT_FALSE(s->hasKey("stale"));
}

struct BadImport {
    const char* name;
    const char* text;
    const char* reason; // part of the one-line error
};

// Named in the test listing by its name, not its bytes.
void PrintTo(const BadImport& c, std::ostream* os) { *os << c.name; }

const BadImport badImports[] = {
    {"empty", "", "not valid JSON"},
    {"not_json", "coins = 5", "not valid JSON"},
    {"cut_short", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":5})", "not valid JSON"},
    {"array", "[1, 2]", "not a progress file"},
    {"other_format", R"({"format":"savegame","version":1,"keys":{}})", "\"format\" must be"},
    {"newer_version", R"({"format":"wheelie-progress","version":2,"keys":{}})", "version 2"},
    {"no_keys", R"({"format":"wheelie-progress","version":1})", "\"keys\" must be"},
    {"unknown_field", R"({"format":"wheelie-progress","version":1,"keys":{},"extra":1})", "unknown field \"extra\""},
    {"int_with_decimals",
     R"({"format":"wheelie-progress","version":1,"keys":{"a":{"int":1},"coins":{"int":1.5}}})", "\"coins\""},
    {"int_too_big", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":2147483648}}})",
     "does not fit"},
    {"float_too_big", R"({"format":"wheelie-progress","version":1,"keys":{"myrecord":{"float":1e39}}})",
     "too large for a float"},
    {"float_as_word", R"({"format":"wheelie-progress","version":1,"keys":{"myrecord":{"float":"fast"}}})",
     "\"myrecord\""},
    {"string_as_number", R"({"format":"wheelie-progress","version":1,"keys":{"myname":{"string":5}}})",
     "\"myname\""},
    {"two_kinds", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":5,"float":5}}})",
     "exactly one"},
    {"unknown_kind", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"long":5}}})",
     "unknown kind \"long\""},
    {"bare_value", R"({"format":"wheelie-progress","version":1,"keys":{"coins":5}})", "exactly one"},
    {"key_twice", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":1},"coins":{"int":2}}})",
     "\"coins\" appears twice"},
};

class ProgressBadImport : public ProgressCli, public ::testing::WithParamInterface<BadImport> {};

TEST_P(ProgressBadImport, IsRefusedWithTheReasonAndChangesNothing) {
    Profile p(profile);
    seed(*p.open());
    const auto before = p.entries();
    const std::string file = home.file("bad.json");
    writeAll(file, GetParam().text);

    auto r = runWheelie(withProfile({"progress", "import", file}), home.path());
    EXPECT_EQ(r.exitCode, 1);
    auto lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("wheelie: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().reason), std::string::npos) << lines[0];
    EXPECT_TRUE(sameEntries(p.entries(), before));
}

INSTANTIATE_TEST_SUITE_P(Files, ProgressBadImport, ::testing::ValuesIn(badImports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressCli, ImportOfAFileThatIsNotThereChangesNothing) {
    Profile p(profile);
    seed(*p.open());
    const auto before = p.entries();
    auto r = runWheelie(withProfile({"progress", "import", home.file("missing.json")}), home.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("missing.json"), std::string::npos) << r.err;
    EXPECT_TRUE(sameEntries(p.entries(), before));
}

TEST_F(ProgressCli, ResetWithoutATerminalNeedsYes) {
    Profile p(profile);
    p.open()->setInt("coins", 5);
    auto r = runWheelie(withProfile({"progress", "reset"}), home.path(), {}, "y\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    EXPECT_EQ(p.open()->getInt("coins"), 5);
}

TEST_F(ProgressCli, ResetAsksOnATerminal) {
    Profile p(profile);
    p.open()->setInt("coins", 5);

    auto no = testing::runWheelieOnTerminal(withProfile({"progress", "reset"}), home.path(), "n");
    EXPECT_NE(no.out.find("Delete all progress in " + storeFile(profile) + "? [y/N]"), std::string::npos) << no.out;
    EXPECT_EQ(no.exitCode, 1) << no.out;
    EXPECT_EQ(p.open()->getInt("coins"), 5);

    auto yes = testing::runWheelieOnTerminal(withProfile({"progress", "reset"}), home.path(), "y");
    EXPECT_EQ(yes.exitCode, 0) << yes.out;
    EXPECT_FALSE(p.open()->hasKey("coins"));
}

TEST_F(ProgressCli, ProfileComesFromTheOptionThenTheEnvironment) {
    struct Where {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string expected; // the profile folder, under the test's home
    };
    const std::string h = home.path().string();
    const Where cases[] = {
        {"option beats all", {"--profile", h + "/opt"}, {"WHEELIE_PROFILE=" + h + "/env", "XDG_DATA_HOME=" + h + "/xdg"},
         h + "/opt"},
        {"variable", {}, {"WHEELIE_PROFILE=" + h + "/env", "XDG_DATA_HOME=" + h + "/xdg"}, h + "/env"},
        {"xdg data folder", {}, {"XDG_DATA_HOME=" + h + "/xdg"}, h + "/xdg/wheelie/default"},
        {"relative xdg is ignored", {}, {"XDG_DATA_HOME=relative"}, h + "/.local/share/wheelie/default"},
        {"home", {}, {}, h + "/.local/share/wheelie/default"},
    };
    for (const Where& w : cases) {
        std::vector<std::string> args = {"progress", "reset", "--yes"};
        args.insert(args.end(), w.args.begin(), w.args.end());
        auto r = runWheelie(args, h, w.env);
        EXPECT_EQ(r.exitCode, 0) << w.name << ": " << r.err;
        EXPECT_TRUE(fs::exists(storeFile(w.expected))) << w.name;
        EXPECT_NE(r.out.find(storeFile(w.expected)), std::string::npos) << w.name << ": " << r.out;
        fs::remove_all(w.expected);
    }
}

TEST_F(ProgressCli, CommandLineErrorsAreOneLineAndExitTwo) {
    const std::vector<std::string> cases[] = {
        {"--bogus"},
        {"--frames", "zero"},
        {"--frames"},
        {"progress"},
        {"progress", "frob"},
        {"progress", "export"},
        {"progress", "import", "--yes"},
        {"progress", "dump", "--bogus"},
        {"progress", "dump", "--frames", "3"},
        {"progress", "dump", "--profile"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (auto& a : args) shown += a + " ";
        auto r = runWheelie(args, home.path());
        EXPECT_EQ(r.exitCode, 2) << shown;
        auto lines = linesOf(r.err);
        ASSERT_EQ(lines.size(), 1u) << shown << ": " << r.err;
        EXPECT_EQ(lines[0].rfind("wheelie: ", 0), 0u) << shown << ": " << lines[0];
        EXPECT_EQ(r.out, "") << shown;
    }
    // Nothing was created anywhere by a refused command line.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

TEST_F(ProgressCli, TheGameKeepsProgressInItsProfile) {
    auto r = runWheelie(withProfile({"--headless", "--frames", "2"}), home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(storeFile(profile)));
    EXPECT_EQ(r.err, "");
}

TEST_F(ProgressCli, TheGameStartsFreshBesideABadStoreFile) {
    fs::create_directories(profile);
    writeAll(storeFile(profile), "not a store at all");
    auto r = runWheelie(withProfile({"--headless", "--frames", "2"}), home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(storeFile(profile)), std::string::npos) << r.err;
    int kept = 0;
    for (auto& e : fs::directory_iterator(profile))
        if (e.path().filename().string().rfind("progress.db.bad-", 0) == 0) {
            ++kept;
            EXPECT_EQ(readAll(e.path().string()), "not a store at all");
        }
    EXPECT_EQ(kept, 1);
    // The fresh store works: the first start opened the garage, which wrote the first-run
    // defaults and the base values of the bike on show.
    Profile p(profile);
    auto store = p.open();
    EXPECT_TRUE(store->hasKey("varit"));
    EXPECT_TRUE(store->hasKey("arvospeed"));
    EXPECT_EQ(p.log.count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace wheelie
