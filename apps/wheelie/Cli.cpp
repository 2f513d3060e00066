/*
 * Turns the words after the program's name into a CliResult: filled-in options, or one line saying
 * what is wrong. parseCli takes a leading `progress` and its action off by hand, then lets CLI11
 * split the rest into options and values without binding variables to them. The OptionTable says
 * what to do with each option found, and a loop applies the uses in the order typed, stopping at
 * the first error. Rules between options come last, once the values are in. Nothing is printed or
 * created here; the profile check only looks at the disk.
 */
#include "apps/wheelie/Cli.hpp"
#include "apps/wheelie/Modes.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include <CLI/CLI.hpp>

namespace wheelie {

namespace {

bool parseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character it cannot use, so the end must be compared too:
    // "12abc" parses as 12 but leaves p short of the end.
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseU64(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // A number too big for 64 bits, such as 18446744073709551616, comes back with an error code
    // instead of wrapping round.
    return ec == std::errc() && p == s.data() + s.size();
}

// A plain decimal number ("2", "0.5", "1e3"): not hex, which strtod would take ("0x10" as 16).
bool parseDecimal(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // from_chars also reads "inf" and "nan" as numbers; isfinite turns them away, so the range
    // checks that follow only see ordinary values.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

} // namespace

// Makes nothing itself. For "/tmp/f/x/y" where "/tmp/f" is a file, the walk up passes "/tmp/f/x",
// which does not exist, meets "/tmp/f" and names it as the obstacle.
std::string profileFolderProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    if (dir.empty()) return "an empty path is not a folder";
    std::error_code ec;
    const fs::path path(dir);
    // The error_code form reports a missing path through the status instead of throwing, so a
    // folder not yet made is an ordinary case here.
    fs::file_status st = fs::status(path, ec);
    if (fs::exists(st)) return fs::is_directory(st) ? "" : "'" + dir + "' is a file, not a folder";
    // The nearest part of the path that exists must be a folder for the rest to be made in it.
    for (fs::path up = path.parent_path(); !up.empty(); up = up.parent_path()) {
        fs::file_status s = fs::status(up, ec);
        if (fs::exists(s)) {
            if (!fs::is_directory(s)) return "'" + dir + "' cannot be a folder: '" + up.string() + "' is a file";
            break;
        }
        // The parent of "/" is "/" itself, so without this the walk would never end at the root. A
        // relative path ends by running out: "a/b", "a", then empty.
        if (up == up.parent_path()) break;
    }
    return "";
}

// The ranges and mode names in this text are written by hand, while the limits are enforced in
// addPlayerOptions and the modes come from Modes.hpp. A change there has to be repeated here.
std::string usage() {
    return "usage: wheelie [options]\n"
           "       wheelie progress dump|export FILE|import FILE|reset [--yes] [--profile DIR]\n"
           "       wheelie board show wheelie|distance|rating|combo [--server URL] [--profile DIR] [--recording FILE]\n"
           "\n"
           "options:\n"
           "  --headless          run without a window, sound or GPU\n"
           "  --scene N|NAME      start in this scene (index or name)\n"
           "  --profile DIR       keep progress in DIR (default: $WHEELIE_PROFILE or\n"
           "                      $XDG_DATA_HOME/wheelie/default)\n"
           "  --frames N          quit after N frames\n"
           "  --seed N            seed the world's random numbers\n"
           "  --screenshot FILE   write a PNG of the last frame (with --frames)\n"
           "  --bench-frames N    render N frames and report frames per second\n"
           "  --no-shadows        draw without shadows (faster on software renderers)\n"
           "  --window WxH        open the window at W by H (320x200 or more; never bigger\n"
           "                      than the screen, default 1280x720)\n"
           "  --level N           ride level N (0 to 1000) with the bike below\n"
           "  --bike B            ride bike B (0 to 13)\n"
           "  --autopilot PLAN    scripted input: throttle, wheelie, endo, drift, auto (meets the\n"
           "                      level's target), or a mode's plan: drag (launches on \"Go!\"),\n"
           "                      dragjump (throttle through the lights: a false start),\n"
           "                      blocks, lava, wheeliechallenge, survival, city, timechallenge;\n"
           "                      on the bicycle"
           " pedal or bikewheelie\n"
           "  --mode NAME         start the ride a mode button starts: city, drag, blocks, lava,\n"
           "                      wheeliechallenge, survival, timechallenge (against the clock\n"
           "                      through cross traffic), bicycle, bicycle2, training (the test\n"
           "                      drive with the trick training), daily (the daily event),\n"
           "                      endless (the endless run), online (the online race lobby)\n"
           "  --online HOST:PORT  the online bicycle race through wheelie-server's race rooms\n"
           "  --room NAME         with --online: join this room, or create it when there is none\n"
           "  --players N         with --online: as the room's master, start once N are in (1 to 4)\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --frame-hz N        counted and headless runs: N frames a second (10 to 1000)\n"
           "                      instead of one 0.02 s step a frame\n"
           "  --frame-jitter F    spread each frame's time by up to F of itself (0 to 0.9),\n"
           "                      seeded by --seed\n"
           "  --report            print one JSON line about the ride at the end\n"
           "  --record FILE       keep the ride's input in FILE, to play it again\n"
           "  --replay FILE       play a recorded ride again, exactly as it went (in a window:\n"
           "                      Space pauses, 1 to 5 play at 0.25x, 0.5x, 1x, 2x, 4x,\n"
           "                      Right and Left seek 5 s, Home goes back to the start)\n"
           "  --replay-from S     with --replay: start showing the ride S seconds in (what comes\n"
           "                      before is ridden again without being drawn)\n"
           "  --replay-speed X    with --replay in a window: play at X (0.25, 0.5, 1, 2 or 4)\n"
           "  --replay-paused     with --replay in a window: start paused\n"
           "  --ghost FILE        race a recorded ride: its bike rides beside you as a ghost\n"
           "  --help              this text\n"
           "\n"
           "progress tools:\n"
           "  dump                the whole store as JSON on stdout\n"
           "  export FILE         the whole store as JSON into FILE\n"
           "  import FILE         replace the store with FILE (checked first; a bad file changes nothing)\n"
           "  reset               delete all progress (asks first unless --yes)\n";
}

namespace {

// What one option does with its value: sets it in the options, or says in `error` why not.
using TakeValue = std::function<void(const std::string& flag, const std::string& value, std::string& error)>;

// Whole numbers of at least `min`, with the one message every such option gives.
TakeValue wholeNumber(long& out, long min) {
    // The handler keeps a reference to `out`, so the options it writes into must outlive it.
    return [&out, min](const std::string& flag, const std::string& v, std::string& error) {
        // parseLong stores the number before the minimum is compared, so a refused value can stay
        // in `out`. The options mean something only when the error is empty.
        if (!parseLong(v, out) || out < min)
            error = flag + ": '" + v + "' is not a whole number" +
                    (min > 0    ? " of at least " + std::to_string(min)
                     : min == 0 ? " of at least 0"
                                : "");
    };
}

TakeValue inRange(long& out, long low, long high) {
    return [&out, low, high](const std::string& flag, const std::string& v, std::string& error) {
        // The very low minimum lets wholeNumber judge only whether this is a number, so that a
        // number outside the range gets the message with the limits: `--level 1001` gives
        // "--level: 1001 is out of range (0 to 1000)".
        wholeNumber(out, -2000000000)(flag, v, error);
        if (error.empty() && (out < low || out > high))
            error = flag + ": " + std::to_string(out) + " is out of range (" + std::to_string(low) + " to " +
                    std::to_string(high) + ")";
    };
}

// Takes the string as it is. An empty one does not get this far, because parseCli reports it as a
// missing value first.
TakeValue text(std::string& out) {
    return [&out](const std::string&, const std::string& v, std::string&) { out = v; };
}

// A decimal number `good` takes, or `what` it should have been.
TakeValue decimal(double& out, std::function<bool(double)> good, const char* what) {
    // `what` is kept as a bare pointer, so it must be a string literal or something else that
    // outlives the handler. Unlike wholeNumber, a refused value leaves `out` untouched.
    return [&out, good = std::move(good), what](const std::string& flag, const std::string& v, std::string& error) {
        double x = 0;
        if (!parseDecimal(v, x) || !good(x)) error = flag + ": '" + v + "' is not " + what;
        else out = x;
    };
}

// The options of `wheelie` (or of `wheelie progress`) in CLI11, each with what it does.
struct OptionTable {
    // Owns the options whose addresses are the keys of both maps, so the keys are good only as
    // long as this table lives.
    CLI::App app{"wheelie"};
    std::map<const CLI::Option*, TakeValue> takes; // value options; the rest are flags
    std::map<const CLI::Option*, bool*> flags;

    // CLI11 is not told about `out`; it only notes that the flag was used, and parseCli sets the
    // bool afterwards. `names` may hold several spellings of one flag, as in "-h,--help".
    void flag(const std::string& names, bool& out) { flags[app.add_flag(names)] = &out; }
    void value(const std::string& name, TakeValue take) {
        // No value is a value: "needs a value" is ours to say. Every use counts, in order.
        CLI::Option* o = app.add_option(name)->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        takes[o] = std::move(take);
    }
};

// Called only when there is no progress action, so a ride option after `wheelie progress dump`
// ends up as an unknown option.
void addPlayerOptions(OptionTable& t, CliOptions& o) {
    t.flag("--headless", o.headless);
    t.value("--scene", text(o.scene));
    t.value("--frames", wholeNumber(o.frames, 1));
    t.value("--bench-frames", wholeNumber(o.benchFrames, 1));
    t.value("--level", inRange(o.level, 0, 1000));
    t.value("--bike", inRange(o.bike, 0, 13));
    t.value("--autopilot", text(o.autopilot));
    // Zero is refused because GameRun reads only a value above 0 as a time limit; the default of
    // -1 means none.
    t.value("--seconds", decimal(
                             o.seconds, [](double x) { return x > 0 && x <= 1e6; }, "a number of seconds above 0"));
    // Any value above 0 makes FrameClock::choose pick the Jittered policy, which divides by it.
    // These limits keep a frame, before jitter, between 0.001 s and 0.1 s.
    t.value("--frame-hz",
            decimal(
                o.frameHz, [](double x) { return x >= 10 && x <= 1000; }, "a frame rate from 10 to 1000"));
    // A spread of at most 0.9 keeps game time moving forward: the frame time is multiplied by a
    // factor from 0.1 to 1.9, never by zero or less.
    t.value("--frame-jitter",
            decimal(
                o.frameJitter, [](double x) { return x >= 0 && x <= 0.9; }, "a fraction from 0 to 0.9"));
    t.value("--replay-from",
            decimal(
                o.replayFrom, [](double x) { return x >= 0 && x <= 1e6; }, "a number of seconds of at least 0"));
    // Comparing doubles with == works here because these five values are exact in binary, so the
    // parsed text matches to the last bit.
    t.value("--replay-speed",
            decimal(
                o.replaySpeed, [](double x) { return x == 0.25 || x == 0.5 || x == 1 || x == 2 || x == 4; },
                "one of 0.25, 0.5, 1, 2, 4"));
    t.flag("--replay-paused", o.replayPaused);
    t.flag("--no-shadows", o.noShadows);
    t.value("--window", [&o](const std::string& flag, const std::string& v, std::string& error) {
        const size_t x = v.find('x');
        std::uint64_t w = 0, h = 0;
        // The missing 'x' must be tested first, since x + 1 would wrap to 0 for npos. "800x600"
        // splits into 800 and 600; "800x600x2" fails because "600x2" is not a number. The upper
        // limit also makes both values fit an int.
        if (x == std::string::npos || !parseU64(v.substr(0, x), w) || !parseU64(v.substr(x + 1), h) || w < 320 ||
            h < 200 || w > 16384 || h > 16384) {
            error = flag + ": '" + v + "' is not a size WxH from 320x200 to 16384x16384";
            return;
        }
        o.windowWidth = static_cast<int>(w);
        o.windowHeight = static_cast<int>(h);
    });
    t.value("--mode", [&o](const std::string& flag, const std::string& v, std::string& error) {
        o.mode = v;
        if (findMode(v)) return;
        std::string known;
        // The list is built from modeNames(), so a mode added there shows up in this message by
        // itself.
        for (auto& n : modeNames()) known += (known.empty() ? "" : ", ") + n;
        error = flag + ": unknown mode '" + v + "' (" + known + ")";
    });
    t.value("--record", text(o.record));
    t.value("--replay", text(o.replay));
    t.value("--ghost", text(o.ghost));
    t.value("--online", [&o](const std::string& flag, const std::string& v, std::string& error) {
        o.online = v;
        // Looks only for a colon; the host and the port are not examined at this point.
        if (v.rfind(':') == std::string::npos) error = flag + ": '" + v + "' is not HOST:PORT";
    });
    t.value("--room", text(o.room));
    // Leaving the option out keeps `players` at 0, a value that cannot be typed here.
    t.value("--players", [&o](const std::string& flag, const std::string& v, std::string& error) {
        std::uint64_t n = 0;
        if (!parseU64(v, n) || n < 1 || n > 4) error = flag + ": '" + v + "' is not a number from 1 to 4";
        else o.players = static_cast<long>(n);
    });
    t.flag("--report", o.report);
    t.value("--screenshot", text(o.screenshot));
    // The seed is optional rather than a number with a special value, because every 64-bit number
    // is a valid seed: `--seed 0` is different from giving none.
    t.value("--seed", [&o](const std::string& flag, const std::string& v, std::string& error) {
        std::uint64_t s = 0;
        if (!parseU64(v, s)) error = flag + ": '" + v + "' is not a whole number of at least 0";
        else o.seed = s;
    });
}

} // namespace

CliResult parseCli(const std::vector<std::string>& args) {
    CliResult r;
    // The handlers hold references into r.options, which is why `r` is declared before the table
    // and outlives it.
    CliOptions& o = r.options;
    size_t i = 0;

    if (!args.empty() && args[0] == "progress") {
        if (args.size() < 2) {
            r.error = "progress needs an action: dump, export FILE, import FILE or reset";
            return r;
        }
        o.progressAction = args[1];
        i = 2;
        if (o.progressAction == "export" || o.progressAction == "import") {
            // A word starting with "--" is taken for an option, so `progress export --yes` is
            // reported as lacking its FILE.
            if (args.size() < 3 || args[2].rfind("--", 0) == 0) {
                r.error = "progress " + o.progressAction + " needs a FILE";
                return r;
            }
            o.progressFile = args[2];
            i = 3;
        } else if (o.progressAction != "dump" && o.progressAction != "reset") {
            r.error = "unknown progress action '" + o.progressAction + "' (dump, export, import, reset)";
            return r;
        }
    }
    const bool progress = !o.progressAction.empty();

    OptionTable t;
    // The help is ours (usage()), and anything unknown is ours to name.
    t.app.set_help_flag();
    // Unknown words are collected in remaining() instead of making the parse throw, and are
    // reported after the values have been checked.
    t.app.allow_extras();
    t.flag("-h,--help", o.help);
    t.value("--profile", [&o](const std::string& flag, const std::string& v, std::string& error) {
        o.profile = v;
        if (std::string why = profileFolderProblem(v); !why.empty()) error = flag + ": " + why;
    });
    if (progress) t.flag("--yes", o.yes);
    else addPlayerOptions(t, o);

    // Skips what was read by hand: for `progress export f.json --profile d`, i is 3 and only
    // `--profile d` goes to CLI11.
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    // CLI11 would take a lone "--" as the end of the options; the game has no arguments after it.
    if (std::find(rest.begin(), rest.end(), "--") != rest.end()) {
        r.error = "unknown option '--' (see --help)";
        return r;
    }
    std::reverse(rest.begin(), rest.end()); // CLI11 takes its arguments last first
    try {
        t.app.parse(rest);
    } catch (const CLI::ParseError& e) {
        r.error = e.what();
        return r;
    }
    // Each use in the order given; the first that is wrong is the one line the player sees.
    std::map<const CLI::Option*, size_t> used;
    for (const CLI::Option* opt : t.app.parse_order()) {
        // Counts the earlier uses of this option, to pair each use with its own value. In `--level
        // 3 --bike 2 --level 5` the second `--level` has n = 1 and takes values[1], so level ends
        // as 5, while the 3 was still checked.
        const size_t n = used[opt]++;
        if (auto f = t.flags.find(opt); f != t.flags.end()) {
            *f->second = true;
            continue;
        }
        const std::string flag = opt->get_name();
        const auto& values = opt->results();
        // A value that looks like an option is none: CLI11 leaves it for an option of its own.
        if (values.size() < opt->count() || n >= values.size() || values[n].empty()) {
            r.error = flag + " needs a value";
            return r;
        }
        // at() finds a handler because options are added only through flag() and value(), flags
        // were dealt with above, and CLI11's own help flag was removed.
        t.takes.at(opt)(flag, values[n], r.error);
        if (!r.error.empty()) return r;
    }
    // Stray words without dashes land here as well. Since values are checked first, `--nope
    // --level abc` complains about `--level`.
    if (!t.app.remaining().empty()) {
        r.error = "unknown option '" + t.app.remaining().front() + "' (see --help)";
        return r;
    }
    // "Given" is told from the defaults: level and bike start at -1, so an explicit 0 counts, and
    // `seed` tests whether there is one, not whether it is nonzero. GameRun takes the scene and
    // the stored progress from the recording.
    if (!o.replay.empty() && (o.level >= 0 || o.bike >= 0 || !o.mode.empty() || !o.autopilot.empty() ||
                              !o.scene.empty() || o.seed || !o.record.empty() || o.frameHz > 0)) {
        r.error =
            "--replay plays the ride as it was recorded; drop --level, --bike, --mode, --autopilot, --scene, --seed, "
            "--frame-hz and --record";
        return r;
    }
    // These also compare with the defaults, so `--replay-speed 1` or `--replay-from 0` without a
    // replay passes and changes nothing.
    if (o.replay.empty() && (o.replayFrom > 0 || o.replaySpeed != 1 || o.replayPaused)) {
        r.error = "--replay-from, --replay-speed and --replay-paused go with --replay FILE";
        return r;
    }
    return r;
}

} // namespace wheelie
