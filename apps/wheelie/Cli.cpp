#include "apps/wheelie/Cli.hpp"
#include "apps/wheelie/Modes.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace wheelie {

namespace {

bool parseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseU64(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A plain decimal number ("2", "0.5", "1e3"): not hex, which strtod would take ("0x10" as 16).
bool parseDecimal(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

} // namespace

std::string profileFolderProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    if (dir.empty()) return "an empty path is not a folder";
    std::error_code ec;
    const fs::path path(dir);
    fs::file_status st = fs::status(path, ec);
    if (fs::exists(st)) return fs::is_directory(st) ? "" : "'" + dir + "' is a file, not a folder";
    // The nearest part of the path that exists must be a folder for the rest to be made in it.
    for (fs::path up = path.parent_path(); !up.empty(); up = up.parent_path()) {
        fs::file_status s = fs::status(up, ec);
        if (fs::exists(s)) {
            if (!fs::is_directory(s)) return "'" + dir + "' cannot be a folder: '" + up.string() + "' is a file";
            break;
        }
        if (up == up.parent_path()) break;
    }
    return "";
}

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

CliResult parseCli(const std::vector<std::string>& args) {
    CliResult r;
    CliOptions& o = r.options;
    size_t i = 0;
    auto value = [&](const std::string& flag, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            r.error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    auto number = [&](const std::string& flag, long& out, long min) {
        std::string v;
        if (!value(flag, v)) return false;
        if (!parseLong(v, out) || out < min) {
            r.error = flag + ": '" + v + "' is not a whole number" +
                      (min > 0    ? " of at least " + std::to_string(min)
                       : min == 0 ? " of at least 0"
                                  : "");
            return false;
        }
        return true;
    };

    if (!args.empty() && args[0] == "progress") {
        if (args.size() < 2) {
            r.error = "progress needs an action: dump, export FILE, import FILE or reset";
            return r;
        }
        o.progressAction = args[1];
        i = 2;
        if (o.progressAction == "export" || o.progressAction == "import") {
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

    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool progress = !o.progressAction.empty();
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--profile") {
            if (!value(a, o.profile)) return r;
            if (std::string why = profileFolderProblem(o.profile); !why.empty()) {
                r.error = "--profile: " + why;
                return r;
            }
        } else if (progress && a == "--yes") o.yes = true;
        else if (!progress && a == "--headless") o.headless = true;
        else if (!progress && a == "--scene") {
            if (!value(a, o.scene)) return r;
        } else if (!progress && a == "--frames") {
            if (!number(a, o.frames, 1)) return r;
        } else if (!progress && a == "--bench-frames") {
            if (!number(a, o.benchFrames, 1)) return r;
        } else if (!progress && a == "--level") {
            if (!number(a, o.level, -2000000000)) return r;
            if (o.level < 0 || o.level > 1000) {
                r.error = "--level: " + std::to_string(o.level) + " is out of range (0 to 1000)";
                return r;
            }
        } else if (!progress && a == "--bike") {
            if (!number(a, o.bike, -2000000000)) return r;
            if (o.bike < 0 || o.bike > 13) {
                r.error = "--bike: " + std::to_string(o.bike) + " is out of range (0 to 13)";
                return r;
            }
        } else if (!progress && a == "--autopilot") {
            if (!value(a, o.autopilot)) return r;
        } else if (!progress && a == "--seconds") {
            std::string v;
            if (!value(a, v)) return r;
            if (!parseDecimal(v, o.seconds) || !(o.seconds > 0) || o.seconds > 1e6) {
                r.error = "--seconds: '" + v + "' is not a number of seconds above 0";
                return r;
            }
        } else if (!progress && (a == "--frame-hz" || a == "--frame-jitter")) {
            std::string v;
            if (!value(a, v)) return r;
            double x = 0;
            bool hz = a == "--frame-hz";
            if (!parseDecimal(v, x) || !(hz ? (x >= 10 && x <= 1000) : (x >= 0 && x <= 0.9))) {
                r.error =
                    a + ": '" + v + "' is not " + (hz ? "a frame rate from 10 to 1000" : "a fraction from 0 to 0.9");
                return r;
            }
            (hz ? o.frameHz : o.frameJitter) = x;
        } else if (!progress && (a == "--replay-from" || a == "--replay-speed")) {
            std::string v;
            if (!value(a, v)) return r;
            double x = 0;
            const bool from = a == "--replay-from";
            const bool good =
                parseDecimal(v, x) && (from ? x >= 0 && x <= 1e6 : x == 0.25 || x == 0.5 || x == 1 || x == 2 || x == 4);
            if (!good) {
                r.error = a + ": '" + v + "' is not " +
                          (from ? "a number of seconds of at least 0" : "one of 0.25, 0.5, 1, 2, 4");
                return r;
            }
            (from ? o.replayFrom : o.replaySpeed) = x;
        } else if (!progress && a == "--replay-paused") {
            o.replayPaused = true;
        } else if (!progress && a == "--no-shadows") {
            o.noShadows = true;
        } else if (!progress && a == "--window") {
            std::string v;
            if (!value(a, v)) return r;
            const size_t x = v.find('x');
            std::uint64_t w = 0, h = 0;
            if (x == std::string::npos || !parseU64(v.substr(0, x), w) || !parseU64(v.substr(x + 1), h) || w < 320 ||
                h < 200 || w > 16384 || h > 16384) {
                r.error = "--window: '" + v + "' is not a size WxH from 320x200 to 16384x16384";
                return r;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (!progress && a == "--mode") {
            if (!value(a, o.mode)) return r;
            if (!findMode(o.mode)) {
                std::string known;
                for (auto& n : modeNames()) known += (known.empty() ? "" : ", ") + n;
                r.error = "--mode: unknown mode '" + o.mode + "' (" + known + ")";
                return r;
            }
        } else if (!progress && (a == "--record" || a == "--replay" || a == "--ghost")) {
            if (!value(a, a == "--record" ? o.record : a == "--replay" ? o.replay : o.ghost)) return r;
        } else if (!progress && (a == "--online" || a == "--room")) {
            if (!value(a, a == "--online" ? o.online : o.room)) return r;
            if (a == "--online" && o.online.rfind(':') == std::string::npos) {
                r.error = "--online: '" + o.online + "' is not HOST:PORT";
                return r;
            }
        } else if (!progress && a == "--players") {
            std::string v;
            if (!value(a, v)) return r;
            std::uint64_t n = 0;
            if (!parseU64(v, n) || n < 1 || n > 4) {
                r.error = "--players: '" + v + "' is not a number from 1 to 4";
                return r;
            }
            o.players = static_cast<long>(n);
        } else if (!progress && a == "--report") {
            o.report = true;
        } else if (!progress && a == "--screenshot") {
            if (!value(a, o.screenshot)) return r;
        } else if (!progress && a == "--seed") {
            std::string v;
            if (!value(a, v)) return r;
            std::uint64_t s = 0;
            if (!parseU64(v, s)) {
                r.error = "--seed: '" + v + "' is not a whole number of at least 0";
                return r;
            }
            o.seed = s;
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            return r;
        }
    }
    if (!o.replay.empty() && (o.level >= 0 || o.bike >= 0 || !o.mode.empty() || !o.autopilot.empty() ||
                              !o.scene.empty() || o.seed || !o.record.empty() || o.frameHz > 0)) {
        r.error =
            "--replay plays the ride as it was recorded; drop --level, --bike, --mode, --autopilot, --scene, --seed, "
            "--frame-hz and --record";
        return r;
    }
    if (o.replay.empty() && (o.replayFrom > 0 || o.replaySpeed != 1 || o.replayPaused)) {
        r.error = "--replay-from, --replay-speed and --replay-paused go with --replay FILE";
        return r;
    }
    return r;
}

} // namespace wheelie
