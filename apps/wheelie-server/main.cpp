// wheelie-server: the game's online leaderboards. See `wheelie-server --help`.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "server/RoomServer.hpp"
#include "server/Server.hpp"

namespace {

// Set by the signal handler and polled by the wait loop at the end of main. A handler may do very
// little besides setting a lock-free atomic, so the real shutdown work stays in main.
std::atomic<bool> stopping{false};
void onSignal(int) { stopping = true; }

// The man page is made from this text, so it keeps the GNU layout help2man reads.
const char* usage = "Usage: wheelie-server [OPTION]...\n"
                    "\n"
                    "Serves wheelie's online leaderboards over HTTP/JSON and its race rooms over ENet (UDP).\n"
                    "\n"
                    "Options:\n"
                    "  --port P         listen on port P (default 8787)\n"
                    "  --host ADDRESS   listen on this address (default 127.0.0.1: this machine only)\n"
                    "  --db FILE        keep everything in this SQLite file (default wheelie-server.db)\n"
                    "  --db postgresql://USER@HOST:PORT/DB\n"
                    "                   keep everything in a PostgreSQL database\n"
                    "  --title ID       the title identifier the game signs in with (default wheelie)\n"
                    "  --rooms-port P   serve the race rooms on UDP port P (default 8788)\n"
                    "  --no-rooms       serve no race rooms\n"
                    "  --demo           give an empty store a few dozen rival players\n"
                    "  --verify-with GAME\n"
                    "                   re-simulate the recordings sent with wheelie and distance records\n"
                    "                   by running this game program headless; a record whose ride reaches\n"
                    "                   it is marked verified (the game must be the build that recorded it)\n"
                    "  --verify-seconds S\n"
                    "                   wall time one re-simulation may take (default 20)\n"
                    "  --signups-per-address N\n"
                    "                   new accounts one address may make in two minutes (default 100)\n"
                    "  --connections-per-address N\n"
                    "                   HTTP connections one address may hold open at once (default 32)\n"
                    "  --request-seconds S\n"
                    "                   time a client has to send a whole request (default 10)\n"
                    "  --help           show this text\n"
                    "  --version        show the version\n";

// Exit code 2 marks a bad command line, while main returns 1 when a store or server fails to
// start. The code is returned, so that a caller can write `return fail(...)`.
int fail(const std::string& message) {
    std::fprintf(stderr, "wheelie-server: %s\n", message.c_str());
    return 2;
}

// What the command line asks for, before anything is opened.
struct Settings {
    server::ServerConfig config;
    std::string db = "wheelie-server.db";
    bool demo = false;
    bool rooms = true;
    int roomsPort = net::protocol::room::DefaultPort;
};

// A whole number from `min` to `max`, or nothing.
std::optional<int> wholeNumber(const std::string& text, int min, int max) {
    std::size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(text, &used);
    } catch (...) { return std::nullopt; }
    if (used != text.size() || n < min || n > max) return std::nullopt;
    return n;
}

// The options' texts as given, checked in our own words once CLI11 has split them: a wrong value
// says what the option takes, as the rest of the game's messages do.
struct OptionTexts {
    std::string port, roomsPort, verifySeconds, signups, connections, requestSeconds;
};

// The values CLI11 took as texts, checked and put into `s`; an exit code when one is refused.
std::optional<int> checkSettings(const CLI::App& app, const OptionTexts& t, Settings& s) {
    auto isGiven = [&](const char* flag) { return app.count(flag) > 0; };

    for (auto [flag, text, into] :
         {std::tuple{"--port", &t.port, &s.config.port}, std::tuple{"--rooms-port", &t.roomsPort, &s.roomsPort}}) {
        if (!isGiven(flag)) continue;
        if (text->empty()) return fail(std::string(flag) + " needs a number");
        auto port = wholeNumber(*text, 1, 65535);
        if (!port) return fail(std::string(flag) + ": '" + *text + "' is not a port from 1 to 65535");
        *into = *port;
    }
    if (isGiven("--host") && s.config.host.empty()) return fail("--host needs an address");
    if (isGiven("--db") && s.db.empty()) return fail("--db needs a file or a postgresql:// URL");
    if (isGiven("--verify-with")) {
        if (s.config.verify.game.empty()) return fail("--verify-with needs the game's program");
        // Run by its path, never looked up or through a shell: it must be a program file.
        if (access(s.config.verify.game.c_str(), X_OK) != 0)
            return fail("--verify-with: '" + s.config.verify.game + "' is not a program this server can run");
    }
    if (isGiven("--verify-seconds")) {
        const std::string& v = t.verifySeconds;
        if (v.empty()) return fail("--verify-seconds needs a number");
        char* end = nullptr;
        const double seconds = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end || !(seconds >= 1 && seconds <= 600))
            return fail("--verify-seconds: '" + v + "' is not 1 to 600 seconds");
        s.config.verify.seconds = seconds;
    }
    for (auto [flag, text, into, most] :
         {std::tuple{"--signups-per-address", &t.signups, &s.config.signupLimit, 1'000'000},
          std::tuple{"--connections-per-address", &t.connections, &s.config.connectionsPerAddress, 1'000'000},
          std::tuple{"--request-seconds", &t.requestSeconds, &s.config.requestSeconds, 600}}) {
        if (!isGiven(flag)) continue;
        if (text->empty()) return fail(std::string(flag) + " needs a number");
        auto n = wholeNumber(*text, 1, most);
        if (!n)
            return fail(std::string(flag) + ": '" + *text + "' is not a whole number from 1 to " +
                        std::to_string(most));
        *into = *n;
    }
    if (isGiven("--title") && s.config.title.empty()) return fail("--title needs an identifier");
    return std::nullopt;
}

// Reads the command line into `s`; an exit code when the program should end at once (help,
// version, a bad setting), nothing when it should serve.
std::optional<int> readCommandLine(int argc, char** argv, Settings& s) {
    CLI::App app{"Serves wheelie's online leaderboards over HTTP/JSON and its race rooms over ENet (UDP).",
                 "wheelie-server"};
    // The help is our own text, laid out for the man page; unknown words are told in our words.
    app.set_help_flag();
    app.allow_extras();
    bool help = false, version = false, noRooms = false;
    OptionTexts t;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    app.add_flag("--demo", s.demo);
    app.add_flag("--no-rooms", noRooms);
    // Each takes one value, and the last one given counts; a missing value is left empty and
    // refused by checkSettings with what the option needs.
    CLI::Option* given[] = {
        app.add_option("--port", t.port),
        app.add_option("--rooms-port", t.roomsPort),
        app.add_option("--host", s.config.host),
        app.add_option("--db", s.db),
        app.add_option("--title", s.config.title),
        app.add_option("--verify-with", s.config.verify.game),
        app.add_option("--verify-seconds", t.verifySeconds),
        app.add_option("--signups-per-address", t.signups),
        app.add_option("--connections-per-address", t.connections),
        app.add_option("--request-seconds", t.requestSeconds),
    };
    for (CLI::Option* o : given) o->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) { return fail(e.what()); }
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (version) {
        std::printf("wheelie-server %s\n", WHEELIE_VERSION);
        return 0;
    }
    if (!app.remaining().empty()) return fail("unknown option '" + app.remaining().front() + "' (see --help)");
    s.rooms = !noRooms;
    return checkSettings(app, t, s);
}

// The store the settings name, with the demo players when asked; null (said why) when it cannot open.
std::unique_ptr<server::Database> openStore(const Settings& s) {
    try {
        auto store = server::openDatabase(s.db);
        if (s.demo) {
            int made = server::seedDemo(*store);
            std::printf(made > 0 ? "wheelie-server: added %d demo players\n"
                                 : "wheelie-server: the store has players already; no demo players added\n",
                        made);
        }
        return store;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wheelie-server: %s\n", e.what());
        return nullptr;
    }
}

// Every open connection is a descriptor: the soft limit (often 1 024) would cap the server
// well below what it is built to hold, so it takes what the system allows it.
void raiseFileLimit() {
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

void reportRooms(const server::RoomServer& rooms) {
    auto st = rooms.stats();
    std::printf("wheelie-server: race rooms: %llu packets, %llu dropped, %llu refused, %llu race times rejected\n",
                static_cast<unsigned long long>(st.packetsIn), static_cast<unsigned long long>(st.dropped),
                static_cast<unsigned long long>(st.refused), static_cast<unsigned long long>(st.timesRejected));
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (auto exit = readCommandLine(argc, argv, settings)) return *exit;
    server::ServerConfig& config = settings.config;
    config.log = [](const std::string& line) { std::fprintf(stderr, "wheelie-server: %s\n", line.c_str()); };

    std::unique_ptr<server::Database> store = openStore(settings);
    if (!store) return 1;
    // The address a connection URL names may hold a password: show only where a file lives.
    std::string where = server::isPostgresUrl(settings.db) ? "PostgreSQL" : settings.db;

    server::LeaderboardServer srv(config, std::move(store));
    std::string error;
    if (!srv.start(error)) {
        std::fprintf(stderr, "wheelie-server: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<server::RoomServer> roomServer;
    if (settings.rooms) {
        server::RoomServerConfig rc;
        rc.host = config.host;
        rc.port = settings.roomsPort;
        rc.db = &srv.database();
        rc.log = config.log;
        roomServer = std::make_unique<server::RoomServer>(rc);
        if (!roomServer->start(error)) {
            srv.stop();
            std::fprintf(stderr, "wheelie-server: %s\n", error.c_str());
            return 1;
        }
        roomServer->startThread();
        std::printf("wheelie-server: race rooms on udp://%s:%d\n", config.host.c_str(), roomServer->port());
    }
    raiseFileLimit();
    // A client that hangs up mid-answer must not take the server down with it.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("wheelie-server: serving http://%s:%d (store: %s)\n", config.host.c_str(), srv.port(), where.c_str());
    std::fflush(stdout);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (roomServer) {
        roomServer->stop();
        reportRooms(*roomServer);
    }
    srv.stop();
    std::printf("wheelie-server: stopped\n");
    return 0;
}
