// `wheelie progress ...` and the game's --profile, run as the real program on temp profiles.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include "apps/wheelie/ProgressFile.hpp"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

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

// The store's place inside a profile folder, needed wherever a test looks at the file itself
// rather than going through the program.
std::string storeFile(const std::string& profile) { return profile + "/progress.db"; }

// Opens a profile's store directly, as the game would.
struct Profile {
    // The parameter hides the member of the same name, so the body must not use `dir` after the
    // move. Echo is off to keep store messages out of the test output; they can still be counted
    // in `log`.
    explicit Profile(std::string dir) : dir(std::move(dir)) { log.setEcho(false); }
    // The store stays open as long as the returned pointer lives. Tests that run the program
    // afterwards hold it in a block or a temporary, so that it is closed before the program opens
    // the same profile.
    std::unique_ptr<engine::Store> open() { return engine::openSqliteStore(storeFile(dir), log); }
    // A look beside a game that may be running.
    std::unique_ptr<engine::Store> look() {
        // Snapshot access is for reading; the plain open() above is the one to use for writing.
        return engine::openSqliteStore(storeFile(dir), log, nullptr, engine::StoreAccess::Snapshot);
    }
    // Opens, reads and closes in one statement, so nothing is left open when the next program run
    // starts.
    std::vector<engine::StoreEntry> entries() { return open()->entries(); }
    std::string dir;
    // Tests ask this log for its error count to learn whether a store opened without trouble. It
    // belongs to the Profile, which therefore has to outlive the stores it opened.
    engine::Log log;
};

// Compares two stores entry by entry and in order, so a changed order counts as a difference too.
bool sameEntries(const std::vector<engine::StoreEntry>& a, const std::vector<engine::StoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n) {
        const auto &x = a[n], &y = b[n];
        // Comparing bits tells -0.0f from 0.0f, which == would call equal. NaN gets a rule of its
        // own: two NaNs match whatever their bits, because == would never match them and text does
        // not carry the bits.
        bool sameFloat = std::memcmp(&x.f, &y.f, sizeof x.f) == 0 || (std::isnan(x.f) && std::isnan(y.f));
        // All three value fields are compared whatever the kind, so the ones a kind doesn't use
        // must agree as well.
        if (x.key != y.key || x.kind != y.kind || x.i != y.i || !sameFloat || x.s != y.s) return false;
    }
    return true;
}

// Progress with every kind and the awkward values a real store can hold.
void seed(engine::Store& s) {
    s.setInt("coins", 1284567);
    s.setInt("maa", 0);
    // The smallest int has no positive counterpart, so code that reads the digits first and
    // negates them afterwards would overflow.
    s.setInt("min", std::numeric_limits<int>::min());
    s.setFloat("0chassiscolor3", 0.3683f);
    s.setFloat("myrecord", 123.456f);
    // The smallest float above zero would turn into 0 if it were printed with a fixed number of
    // decimals.
    s.setFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.setFloat("big", std::numeric_limits<float>::max());
    s.setFloat("minus zero", -0.0f);
    // JSON has no number for infinity or NaN, so these two entries need a spelling of their own in
    // the file.
    s.setFloat("besttime1", std::numeric_limits<float>::infinity());
    s.setFloat("odd", std::numeric_limits<float>::quiet_NaN());
    s.setString("myname", "Zodirevode4711");
    // Quotes, a line break, a backslash and a character beyond ASCII test the escaping, in the key
    // as well as in the value.
    s.setString("quote\"key", "line\nbreak \"quoted\" \\ ✓");
    // An empty string is a stored value and must come back as a key that exists, not as a missing
    // one.
    s.setString("lastday", "");
}

class ProgressCli : public ::testing::Test {
protected:
    // `home` has to stay declared before `profile`, whose initial value is made from it; members
    // are initialised in the order of their declaration.
    TempDir home;
    std::string profile = (home.path() / "profile").string();
    // Puts the profile last, after a subcommand and its file, and works on its own copy of the
    // arguments.
    std::vector<std::string> withProfile(std::vector<std::string> args) {
        args.push_back("--profile");
        args.push_back(profile);
        return args;
    }
};

TEST_F(ProgressCli, DumpExportImportRoundTrip) {
    Profile p(profile);
    seed(*p.open());
    // Read back from the store rather than kept from seed(), so the comparison is between two
    // stored states.
    const auto original = p.entries();

    auto dumped = runWheelie(withProfile({"progress", "dump"}), home.path());
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "");
    EXPECT_NE(dumped.out.find("\"format\": \"wheelie-progress\""), std::string::npos) << dumped.out;
    EXPECT_NE(dumped.out.find("\"coins\": {\"int\":1284567}"), std::string::npos) << dumped.out;
    // The float is written in the short form that reads back to the same value, not with the
    // longer digits its double form would show.
    EXPECT_NE(dumped.out.find("\"0chassiscolor3\": {\"float\":0.3683}"), std::string::npos) << dumped.out;

    const std::string file = home.file("backup.json");
    auto exported = runWheelie(withProfile({"progress", "export", file}), home.path());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Export writes exactly the bytes that dump prints, so checking one checks the other.
    EXPECT_EQ(readAll(file), dumped.out);

    auto reset = runWheelie(withProfile({"progress", "reset", "--yes"}), home.path());
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    // After a reset the store can still be opened and simply holds nothing, which makes the import
    // below start from empty.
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
        // Two keys: one the import gives a new value, and one the file doesn't mention.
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
    // A merge would have kept this key. An import leaves just what the file holds.
    EXPECT_FALSE(s->hasKey("stale"));
}

struct BadImport {
    // Also becomes the last part of the GoogleTest name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    const char* text;
    const char* reason; // part of the one-line error
};

// Named in the test listing by its name, not its bytes.
void PrintTo(const BadImport& c, std::ostream* os) { *os << c.name; }

// Each text breaks one rule. 2147483648 is one more than the largest int, 1e39 lies above the
// largest float of about 3.4e38, and cut_short lacks its last two braces. In int_with_decimals a
// good key comes before the bad one, so an import that wrote keys as it read them would be caught.
// For key_twice, a parser that silently kept one of the two values would hide the conflict.
const BadImport badImports[] = {
    {"empty", "", "not valid JSON"},
    {"not_json", "coins = 5", "not valid JSON"},
    {"cut_short", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":5})", "not valid JSON"},
    {"array", "[1, 2]", "not a progress file"},
    {"other_format", R"({"format":"savegame","version":1,"keys":{}})", "\"format\" must be"},
    {"newer_version", R"({"format":"wheelie-progress","version":2,"keys":{}})", "version 2"},
    {"no_keys", R"({"format":"wheelie-progress","version":1})", "\"keys\" must be"},
    {"unknown_field", R"({"format":"wheelie-progress","version":1,"keys":{},"extra":1})", "unknown field \"extra\""},
    {"int_with_decimals", R"({"format":"wheelie-progress","version":1,"keys":{"a":{"int":1},"coins":{"int":1.5}}})",
     "\"coins\""},
    {"int_too_big", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":2147483648}}})", "does not fit"},
    {"float_too_big", R"({"format":"wheelie-progress","version":1,"keys":{"myrecord":{"float":1e39}}})",
     "too large for a float"},
    {"float_as_word", R"({"format":"wheelie-progress","version":1,"keys":{"myrecord":{"float":"fast"}}})",
     "\"myrecord\""},
    {"string_as_number", R"({"format":"wheelie-progress","version":1,"keys":{"myname":{"string":5}}})", "\"myname\""},
    {"two_kinds", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":5,"float":5}}})", "exactly one"},
    {"unknown_kind", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"long":5}}})",
     "unknown kind \"long\""},
    {"bare_value", R"({"format":"wheelie-progress","version":1,"keys":{"coins":5}})", "exactly one"},
    {"key_twice", R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":1},"coins":{"int":2}}})",
     "\"coins\" appears twice"},
    // An empty name twice is as ambiguous as any other.
    {"empty_key_twice", R"({"format":"wheelie-progress","version":1,"keys":{"":{"int":5},"":{"int":5}}})",
     "\"\" appears twice"},
};

// Takes the temp home and profile from ProgressCli and adds GetParam(), which hands each run one
// row of the table.
class ProgressBadImport : public ProgressCli, public ::testing::WithParamInterface<BadImport> {};

TEST_P(ProgressBadImport, IsRefusedWithTheReasonAndChangesNothing) {
    Profile p(profile);
    seed(*p.open());
    // The state after seeding is the yardstick: a refused import must leave every one of these
    // entries as it was.
    const auto before = p.entries();
    const std::string file = home.file("bad.json");
    writeAll(file, GetParam().text);

    auto r = runWheelie(withProfile({"progress", "import", file}), home.path());
    // Exit code 1 means the command was understood but could not be done; a bad command line gives
    // 2.
    EXPECT_EQ(r.exitCode, 1);
    auto lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    // rfind with position 0 looks only at the start of the line, so this checks for a prefix.
    EXPECT_EQ(lines[0].rfind("wheelie: ", 0), 0u) << lines[0];
    // The line has to name the file as well as the reason, so a user can tell what to mend.
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().reason), std::string::npos) << lines[0];
    EXPECT_TRUE(sameEntries(p.entries(), before));
}

// The lambda gives each run its row's name; otherwise GoogleTest would number them.
INSTANTIATE_TEST_SUITE_P(Files, ProgressBadImport, ::testing::ValuesIn(badImports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressCli, ImportOfAFileThatIsNotThereChangesNothing) {
    Profile p(profile);
    seed(*p.open());
    const auto before = p.entries();
    auto r = runWheelie(withProfile({"progress", "import", home.file("missing.json")}), home.path());
    EXPECT_EQ(r.exitCode, 1);
    // A missing file gets the same single line and exit code 1 as a file with bad contents.
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("missing.json"), std::string::npos) << r.err;
    EXPECT_TRUE(sameEntries(p.entries(), before));
}

TEST_F(ProgressCli, ResetWithoutATerminalNeedsYes) {
    Profile p(profile);
    p.open()->setInt("coins", 5);
    // The "y" is offered on an input that is no terminal, and must not count as consent: only
    // --yes does there.
    auto r = runWheelie(withProfile({"progress", "reset"}), home.path(), {}, "y\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    // The refusal came before anything was deleted.
    EXPECT_EQ(p.open()->getInt("coins"), 5);
}

TEST_F(ProgressCli, ResetAsksOnATerminal) {
    Profile p(profile);
    p.open()->setInt("coins", 5);

    // Answering no ends with 1, unlike the 2 for leaving out --yes where nobody can be asked.
    auto no = testing::runWheelieOnTerminal(withProfile({"progress", "reset"}), home.path(), "n");
    // The question names the store file, so the player sees which profile is about to be emptied.
    // The capital N marks no as the default answer.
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
    // The order of the rows is the order of precedence: each row drops the source that won the one
    // before, or makes it unusable.
    const Where cases[] = {
        {"option beats all",
         {"--profile", h + "/opt"},
         {"WHEELIE_PROFILE=" + h + "/env", "XDG_DATA_HOME=" + h + "/xdg"},
         h + "/opt"},
        {"variable", {}, {"WHEELIE_PROFILE=" + h + "/env", "XDG_DATA_HOME=" + h + "/xdg"}, h + "/env"},
        {"xdg data folder", {}, {"XDG_DATA_HOME=" + h + "/xdg"}, h + "/xdg/wheelie/default"},
        {"relative xdg is ignored", {}, {"XDG_DATA_HOME=relative"}, h + "/.local/share/wheelie/default"},
        {"home", {}, {}, h + "/.local/share/wheelie/default"},
    };
    for (const Where& w : cases) {
        // A reset creates the store even where no profile was, so the file it leaves shows which
        // folder was chosen.
        std::vector<std::string> args = {"progress", "reset", "--yes"};
        args.insert(args.end(), w.args.begin(), w.args.end());
        auto r = runWheelie(args, h, w.env);
        EXPECT_EQ(r.exitCode, 0) << w.name << ": " << r.err;
        EXPECT_TRUE(fs::exists(storeFile(w.expected))) << w.name;
        EXPECT_NE(r.out.find(storeFile(w.expected)), std::string::npos) << w.name << ": " << r.out;
        // The last two cases expect the same folder. Without this removal, the store from the
        // first would make the second pass whatever it did.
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
        // The whole command line, as a label for failures.
        std::string shown;
        for (auto& a : args) shown += a + " ";
        // No profile is given and HOME is the temp folder, so whatever a refused command created
        // by default would turn up there and fail the check at the end.
        auto r = runWheelie(args, home.path());
        EXPECT_EQ(r.exitCode, 2) << shown;
        auto lines = linesOf(r.err);
        ASSERT_EQ(lines.size(), 1u) << shown << ": " << r.err;
        EXPECT_EQ(lines[0].rfind("wheelie: ", 0), 0u) << shown << ": " << lines[0];
        // Errors go to standard error alone, so a script that reads the output never takes one for
        // data.
        EXPECT_EQ(r.out, "") << shown;
    }
    // Nothing was created anywhere by a refused command line.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

TEST_F(ProgressCli, AProfilePathThatCannotBeAFolderIsACommandLineError) {
    // With a plain file in the way, neither the path itself nor one below it can become a folder.
    writeAll(home.file("afile"), "not a folder");
    const std::vector<std::string> cases[] = {
        {"--headless", "--frames", "2", "--profile", home.file("afile")},
        {"--headless", "--frames", "2", "--profile", home.file("afile") + "/below"},
        {"progress", "dump", "--profile", home.file("afile")},
        {"progress", "reset", "--yes", "--profile", home.file("afile") + "/below/deeper"},
    };
    for (const auto& args : cases) {
        auto r = runWheelie(args, home.path());
        // This counts as a bad command line and so gives 2, for the game and for the progress
        // tools alike.
        EXPECT_EQ(r.exitCode, 2) << args.back();
        auto lines = linesOf(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        // The message blames the option, not the store, since it is the path that has to change.
        EXPECT_EQ(lines[0].rfind("wheelie: --profile: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("afile"), std::string::npos) << lines[0];
    }
    // The same from the environment.
    auto r = runWheelie({"--headless", "--frames", "2"}, home.path(), {"WHEELIE_PROFILE=" + home.file("afile")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    // The file that was in the way keeps its contents.
    EXPECT_EQ(readAll(home.file("afile")), "not a folder");
}

TEST_F(ProgressCli, TheGameKeepsProgressInItsProfile) {
    auto r = runWheelie(withProfile({"--headless", "--frames", "2"}), home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(storeFile(profile)));
    // A good start, even with a new profile, prints nothing on standard error. Other tests rely on
    // this when they count its lines.
    EXPECT_EQ(r.err, "");
}

TEST_F(ProgressCli, TheGameStartsFreshBesideABadStoreFile) {
    // The folder must be there before the bad file can be put where the store belongs.
    fs::create_directories(profile);
    writeAll(storeFile(profile), "not a store at all");
    auto r = runWheelie(withProfile({"--headless", "--frames", "2"}), home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The one line is a warning: the game still exits with 0.
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(storeFile(profile)), std::string::npos) << r.err;
    int kept = 0;
    for (auto& e : fs::directory_iterator(profile))
        if (e.path().filename().string().rfind("progress.db.bad-", 0) == 0) {
            // The bad file is renamed, not deleted, and its bytes stay as they were. Exactly one
            // such copy is expected.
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
    // Opening the new store here logs no error, so what the game left behind is a real store and
    // not the old text.
    EXPECT_EQ(p.log.count(engine::LogLevel::Error), 0);
}

// -- one game per profile -------------------------------------------------------------------------

// A game started in the background, its output in files, stopped at the end of the test.
class Background {
public:
    // Starts the program and returns at once. Call owns() before relying on the profile being
    // held, as the child may not have got that far yet.
    Background(const std::vector<std::string>& args, const std::string& home)
        : out_(home + "/bg.out"), err_(home + "/bg.err") {
        std::vector<std::string> argv = {WHEELIE_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        // The child sees these two variables and nothing else, so a WHEELIE_PROFILE set for
        // whoever runs the tests has no effect.
        std::vector<std::string> envp = {"PATH=/usr/bin:/bin", "HOME=" + home};
        pid_ = fork();
        if (pid_ == 0) {
            FILE* o = std::freopen(out_.c_str(), "w", stdout);
            FILE* e = std::freopen(err_.c_str(), "w", stderr);
            // _exit leaves without running the exit handlers or flushing the buffers the child
            // copied from the test program.
            if (!o || !e) _exit(126);
            std::vector<char*> a, v;
            // execve wants arrays of char pointers that end in null. They point into `argv` and
            // `envp`, so those strings must not change from here on.
            for (auto& s : argv) a.push_back(s.data());
            for (auto& s : envp) v.push_back(s.data());
            a.push_back(nullptr);
            v.push_back(nullptr);
            execve(a[0], a.data(), v.data());
            // Reached only if execve failed, since on success it doesn't return.
            _exit(127);
        }
    }
    ~Background() {
        // After stop() pid_ is -1, and so it is when fork fails. Without this test, kill(-1) would
        // go to every process the user may signal.
        if (pid_ > 0) stop(SIGKILL);
    }
    // Gives -1 once stop() has run, so take the id while the game is still going.
    pid_t pid() const { return pid_; }
    // Waits until the game owns the profile: its id is in the lock file.
    bool owns(const std::string& storeFile) const {
        // Tries a thousand times, 10 ms apart, so it gives up after about ten seconds.
        for (int i = 0; i < 1000; ++i) {
            // Text that is no number reads as 0, which can't be the child's id, so a lock file not
            // yet filled in just means another try.
            if (std::atoi(readAll(engine::storeLockFile(storeFile)).c_str()) == pid_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Sends the signal, waits for the end and returns the exit code, or 128 plus the signal that
    // ended it: SIGKILL, number 9, gives 137. It may be called once only, because pid_ is given up
    // here.
    int stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string err() const { return readAll(err_); }

private:
    std::string out_, err_;
    pid_t pid_ = -1;
};

// Looks for the mark that a store moved aside carries in its name, as in progress.db.bad-,
// anywhere in the name.
bool anythingMovedAside(const std::string& dir) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) return true;
    return false;
}

// A ride in real time holds the profile: a second game refuses in one line, the tools that
// change the store refuse, dump and export read whole consistent states while coins are paid,
// and when the ride ends nothing was lost or moved aside.
TEST_F(ProgressCli, OneGameAtATimeOnAProfile) {
    // Neither --frames nor --seconds is given, so the ride is still going while the other programs
    // are tried.
    Background ride(withProfile({"--headless", "--level", "1", "--bike", "3", "--autopilot", "auto"}), home.path());
    // Without this wait the second game could reach the profile first, and the wrong one would be
    // refused.
    ASSERT_TRUE(ride.owns(storeFile(profile))) << ride.err();
    const std::string held = "this profile is in use by another wheelie (pid " + std::to_string(ride.pid()) + ")";

    auto second = runWheelie(withProfile({"--headless", "--frames", "2"}), home.path());
    EXPECT_EQ(second.exitCode, 2);
    // Compared whole, so an extra line or a different process id fails.
    EXPECT_EQ(second.err, "wheelie: " + held + "\n");

    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"progress", "reset", "--yes"},
          std::vector<std::string>{"progress", "import", home.file("x.json")}}) {
        // The file is a valid import, so a refusal can only come from the profile being held.
        writeAll(home.file("x.json"), R"({"format":"wheelie-progress","version":1,"keys":{"coins":{"int":1}}})");
        auto r = runWheelie(withProfile(change), home.path());
        EXPECT_EQ(r.exitCode, 2) << change[1] << ": the game itself exits 2 on a held profile";
        ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(held), std::string::npos) << r.err;
    }

    // Each dump is a whole store, and the balance only grows while the ride pays. The first
    // payout comes some seconds into the ride; a few dumps follow it.
    int lastCoins = -1, dumps = 0, paidDumps = 0;
    // Ends after five dumps that show coins, or after 30 seconds if the ride never pays. `dumps`
    // is counted only for the message below.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < until && paidDumps < 5; ++dumps) {
        auto d = runWheelie(withProfile({"progress", "dump"}), home.path());
        ASSERT_EQ(d.exitCode, 0) << d.err;
        EXPECT_EQ(d.err, "");
        std::vector<engine::StoreEntry> entries;
        std::string error;
        // The dump goes through the same reader that import uses, so a cut or mixed-up one fails
        // here.
        ASSERT_TRUE(progressFromJson(d.out, entries, error)) << error;
        int coins = 0;
        bool hasMaa = false;
        for (auto& e : entries) {
            if (e.key == "coins") coins = e.i;
            hasMaa |= e.key == "maa";
        }
        EXPECT_TRUE(hasMaa);
        EXPECT_GE(coins, lastCoins);
        // Starting from -1 lets a first balance of 0 pass; from then on a dump may not show less
        // than the one before.
        lastCoins = coins;
        // The comparison adds 1 when true, so only dumps with coins count towards the five.
        paidDumps += coins > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(lastCoins, 0) << "the ride paid while it was dumped " << dumps << " times";
    auto exported = runWheelie(withProfile({"progress", "export", home.file("during.json")}), home.path());
    EXPECT_EQ(exported.exitCode, 0) << exported.err;

    // On SIGTERM the game ends by itself with 0. Had the signal simply killed it, this would be
    // 128 + 15 = 143.
    EXPECT_EQ(ride.stop(SIGTERM), 0) << ride.err();
    EXPECT_EQ(ride.err(), "");
    Profile p(profile);
    auto s = p.open();
    // The ride may have earned more after the last dump, so the balance may be higher but not
    // lower.
    EXPECT_GE(s->getInt("coins"), lastCoins);
    EXPECT_EQ(p.log.count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(anythingMovedAside(profile));
}

TEST_F(ProgressCli, AKilledGameDoesNotBlockItsProfile) {
    Background game(withProfile({"--headless"}), home.path());
    ASSERT_TRUE(game.owns(storeFile(profile))) << game.err();
    // SIGKILL leaves the game no chance to tidy up, so its process id may remain in the lock file.
    // That must not keep the next game out.
    game.stop(SIGKILL);
    auto r = runWheelie(withProfile({"--headless", "--frames", "2"}), home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(anythingMovedAside(profile));
}

// -- a store that cannot be written ----------------------------------------------------------

// Runs the real program through setpriv as nobody.
testing::Run runAsNobody(const std::vector<std::string>& args, const std::string& home) {
    // setpriv changes user and group, drops the extra groups and then runs the program in its own
    // place. Its full path is needed because execve doesn't search PATH.
    std::vector<std::string> argv = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                     WHEELIE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out = home + "/nobody.out", err = home + "/nobody.err";
    testing::Run r;
    pid_t pid = fork();
    if (pid == 0) {
        // The output files are opened before setpriv gives up root, so they can be written
        // whatever the new user may do.
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> a;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        std::string homeVar = "HOME=" + home;
        char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), homeVar.data(), nullptr};
        execve(a[0], a.data(), envp);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The same reading as in Background::stop: the exit code, or 128 plus the signal.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readAll(out);
    r.err = readAll(err);
    // Removed again, so that the next run begins without them and they don't mix with what the
    // tests find in the home.
    fs::remove(out);
    fs::remove(err);
    return r;
}

TEST_F(ProgressCli, AReadOnlyStoreIsPlayedAsItIsAndDumped) {
    // Only root may change to another user, so the test is skipped for everyone else.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start the game as the user nobody through setpriv";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed: cannot run as nobody";
    {
        Profile p(profile);
        auto s = p.open();
        s->setInt("coins", 4321);
        s->setInt("maa", 1);
    }
    // The output files of the runs go beside the profile, where nobody may write.
    ASSERT_EQ(chown(home.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(profile.c_str(), 65534, 65534), 0);
    // The folder is nobody's and may be written, so it is the file's mode that stops writing. Root
    // ignores mode bits, which is why the game has to run as another user here.
    ASSERT_EQ(chmod(storeFile(profile).c_str(), 0444), 0);
    // The bytes are kept to show at the end that neither the ride nor the dump touched the file.
    const std::string before = readAll(storeFile(profile));

    auto game = runAsNobody(withProfile({"--headless", "--level", "1", "--bike", "3", "--autopilot", "auto",
                                         "--seconds", "40", "--report"}),
                            home.path());
    // 127 is what runAsNobody's child returns when it can't be started, which says nothing about
    // the game itself.
    ASSERT_NE(game.exitCode, 127) << "setpriv could not start the game";
    EXPECT_EQ(game.exitCode, 0) << game.err;
    auto lines = linesOf(game.err);
    ASSERT_EQ(lines.size(), 1u) << game.err;
    EXPECT_NE(lines[0].find(storeFile(profile)), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("read-only"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("progress of this run will not be kept"), std::string::npos) << lines[0];
    // The ride started from the stored balance and paid on top of it, for this run only.
    auto report = nlohmann::json::parse(linesOf(game.out).back());
    // A balance above the stored 4321 shows that the store was read, and that coins still add up
    // in memory.
    EXPECT_GT(report["coins"].get<int>(), 4321);

    auto dump = runAsNobody(withProfile({"progress", "dump"}), home.path());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // The dump reads the file, which must still show the balance from before the ride.
    EXPECT_NE(dump.out.find("\"coins\": {\"int\":4321}"), std::string::npos) << dump.out;
    EXPECT_EQ(readAll(storeFile(profile)), before);
    EXPECT_FALSE(anythingMovedAside(profile));
}

// -- counters and large imports --------------------------------------------------------------

TEST_F(ProgressCli, CoinsAndExperienceStopAtTheLargestValue) {
    {
        Profile p(profile);
        auto s = p.open();
        // Five coins below the top, a payout of more than five would run past it; experience has
        // room for only one more.
        s->setInt("coins", INT_MAX - 5);
        s->setInt("exp", INT_MAX - 1);
    }
    auto r = runWheelie(withProfile({"--headless", "--level", "1", "--bike", "3", "--autopilot", "auto", "--seconds",
                                     "40", "--report"}),
                        home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(linesOf(r.out).back());
    // Read as a wider type, so that a sum beyond the int range would show up instead of being cut
    // to fit.
    EXPECT_EQ(report["coins"].get<long long>(), INT_MAX);
    Profile p(profile);
    auto s = p.open();
    // The capped values must also be what is stored, not just what the report prints.
    EXPECT_EQ(s->getInt("coins"), INT_MAX);
    EXPECT_EQ(s->getInt("exp"), INT_MAX) << "the level was won and paid its experience";
}

TEST_F(ProgressCli, AMillionKeysImportInOneGo) {
    constexpr int keys = 1000000;
    std::string text = R"({"format": "wheelie-progress", "version": 1, "keys": {)";
    // Makes room for about 40 bytes a key, 40 MB in all, so the text isn't copied again and again
    // as it grows.
    text.reserve(static_cast<size_t>(keys) * 40);
    for (int i = 0; i < keys; ++i) {
        // Not in key order, and all three kinds.
        const int n = static_cast<int>((static_cast<long long>(i) * 7919) % keys);
        text += i ? "," : "";
        text += "\"6969positionx" + std::to_string(n) + "\": ";
        // The remainder picks the kind: 999999 leaves 0 and is an int, 1 leaves 1 and becomes 1.5,
        // 500000 leaves 2 and becomes the string v500000. The checks at the end use these three.
        text += n % 3 == 0   ? "{\"int\":" + std::to_string(n) + "}"
                : n % 3 == 1 ? "{\"float\":" + std::to_string(n) + ".5}"
                             : "{\"string\":\"v" + std::to_string(n) + "\"}";
    }
    text += "}}";
    const std::string file = home.file("big.json");
    writeAll(file, text);
    {
        Profile p(profile);
        p.open()->setInt("stale", 1);
    }

    auto r = runWheelie(withProfile({"progress", "import", file}), home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("imported 1000000 keys"), std::string::npos) << r.out;
    Profile p(profile);
    auto s = p.look();
    ASSERT_TRUE(s);
    // The exact number shows that no key was dropped or merged, and that the stale one is not
    // among them.
    EXPECT_EQ(s->entries().size(), static_cast<size_t>(keys));
    EXPECT_FALSE(s->hasKey("stale"));
    EXPECT_EQ(s->getInt("6969positionx999999"), 999999);
    EXPECT_EQ(s->getFloat("6969positionx1"), 1.5f);
    EXPECT_EQ(s->getString("6969positionx500000"), "v500000");
}

// What the tools say where a file cannot be what it is asked to be: one line that names it.
TEST_F(ProgressCli, ExportToAFileNothingCanBeMadeBesideSaysSo) {
    {
        Profile p(profile);
        p.open()->setInt("coins", 5);
    }
    // This file exists, but /proc takes no new files, so the export can't make its temporary file
    // next to the target.
    auto r = runWheelie(withProfile({"progress", "export", "/proc/self/status"}), home.path());
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
    // The message names the folder, because that is where the trouble lies, not in the file.
    EXPECT_NE(r.err.find("no file can be made in its folder /proc/self"), std::string::npos) << r.err;
}

// An export killed at any moment leaves the older file as it was and nothing of its own beside it.
TEST_F(ProgressCli, AKilledExportLeavesNoTemporaryFile) {
    {
        Profile p(profile);
        std::vector<engine::StoreEntry> many;
        // 300000 keys make the export long enough for the kills to land inside it.
        for (int i = 0; i < 300000; ++i) many.push_back({"k" + std::to_string(i), engine::ValueKind::Int, i, 0, {}});
        ASSERT_TRUE(p.open()->replaceAll(many));
    }
    // A folder of its own, so that anything in it besides backup.json must come from the export.
    const fs::path out = home.path() / "exports";
    fs::create_directories(out);
    writeAll((out / "backup.json").string(), "older");
    const std::string binary = WHEELIE_BINARY;
    // The export takes a fifth of a second or so; the kills fall all over it.
    for (int delayMs = 10; delayMs <= 400; delayMs += 15) {
        // From 10 to 400 ms in steps of 15 makes 27 rounds, each with a new child.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            // The arguments of execl must end in a null of pointer type; a bare 0 might be passed
            // as an int.
            execl(binary.c_str(), binary.c_str(), "progress", "export", (out / "backup.json").c_str(), "--profile",
                  profile.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // The child may have finished already. Its id stays reserved until waitpid collects it, so
        // the signal can't hit some other process.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        for (auto& e : fs::directory_iterator(out))
            EXPECT_EQ(e.path().filename(), "backup.json") << "left behind after " << delayMs << " ms";
        const std::string now = readAll((out / "backup.json").string());
        // Either the old text is still there, or an export, which starts with a brace, has taken
        // its place. Once a round finishes, later rounds start from that export.
        EXPECT_TRUE(now == "older" || now.rfind("{", 0) == 0) << "a half-written export after " << delayMs << " ms";
    }
}

} // namespace
} // namespace wheelie
