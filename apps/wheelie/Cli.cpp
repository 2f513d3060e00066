#include "apps/wheelie/Cli.hpp"

#include <charconv>
#include <cstdlib>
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

} // namespace

std::string usage() {
    return "usage: wheelie [options]\n"
           "       wheelie progress dump|export FILE|import FILE|reset [--yes] [--profile DIR]\n"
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
           "  --level N           ride level N (0 to 1000) with the bike below\n"
           "  --bike B            ride bike B (0 to 13)\n"
           "  --mode NAME         ride a mode as its garage button starts it: city, drag, blocks,\n"
           "                      lava, wheeliechallenge, survival\n"
           "  --autopilot PLAN    scripted input: throttle, wheelie, endo, drift, auto (meets the\n"
           "                      level's target), or a mode's plan: drag (launches on \"Go!\"),\n"
           "                      blocks, lava, wheeliechallenge, survival, city\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --report            print one JSON line about the ride at the end\n"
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
            r.error = flag + ": '" + v + "' is not a whole number" + (min > 0 ? " of at least " + std::to_string(min) : min == 0 ? " of at least 0" : "");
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
        } else if (!progress && a == "--mode") {
            if (!value(a, o.mode)) return r;
        } else if (!progress && a == "--autopilot") {
            if (!value(a, o.autopilot)) return r;
        } else if (!progress && a == "--seconds") {
            std::string v;
            if (!value(a, v)) return r;
            char* end = nullptr;
            o.seconds = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(o.seconds > 0) || o.seconds > 1e6) {
                r.error = "--seconds: '" + v + "' is not a number of seconds above 0";
                return r;
            }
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
    return r;
}

} // namespace wheelie
