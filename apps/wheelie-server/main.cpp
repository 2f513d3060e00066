// wheelie-server: the game's online leaderboards. See `wheelie-server --help`.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "server/RoomServer.hpp"
#include "server/Server.hpp"

namespace {

std::atomic<bool> stopping{false};
void onSignal(int) { stopping = true; }

const char* usage =
    "usage: wheelie-server [--port P] [--host ADDRESS] [--db FILE|postgresql://...] [--title ID] [--demo]\n"
    "                      [--rooms-port P|--no-rooms] [--verify-with GAME [--verify-seconds S]]\n"
    "                      [--signups-per-address N] [--connections-per-address N] [--request-seconds S]\n"
    "\n"
    "Serves wheelie's online leaderboards over HTTP/JSON and its race rooms over ENet (UDP).\n"
    "\n"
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
    "  --help           show this text\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "wheelie-server: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    server::ServerConfig config;
    std::string db = "wheelie-server.db";
    bool demo = false;
    bool rooms = true;
    int roomsPort = net::protocol::room::DefaultPort;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--demo") demo = true;
        else if (a == "--no-rooms") rooms = false;
        else if (a == "--port" || a == "--rooms-port") {
            if (!value(v)) return fail(a + " needs a number");
            std::size_t used = 0;
            int port = 0;
            try {
                port = std::stoi(v, &used);
            } catch (...) { used = 0; }
            if (used != v.size() || port < 1 || port > 65535)
                return fail(a + ": '" + v + "' is not a port from 1 to 65535");
            (a == "--port" ? config.port : roomsPort) = port;
        } else if (a == "--host") {
            if (!value(config.host)) return fail("--host needs an address");
        } else if (a == "--db") {
            if (!value(db) || db.empty()) return fail("--db needs a file or a postgresql:// URL");
        } else if (a == "--verify-with") {
            if (!value(config.verify.game) || config.verify.game.empty())
                return fail("--verify-with needs the game's program");
            // Run by its path, never looked up or through a shell: it must be a program file.
            if (access(config.verify.game.c_str(), X_OK) != 0)
                return fail("--verify-with: '" + config.verify.game + "' is not a program this server can run");
        } else if (a == "--verify-seconds") {
            if (!value(v)) return fail("--verify-seconds needs a number");
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end || !(s >= 1 && s <= 600))
                return fail("--verify-seconds: '" + v + "' is not 1 to 600 seconds");
            config.verify.seconds = s;
        } else if (a == "--signups-per-address" || a == "--connections-per-address" || a == "--request-seconds") {
            if (!value(v)) return fail(a + " needs a number");
            std::size_t used = 0;
            int n = 0;
            try {
                n = std::stoi(v, &used);
            } catch (...) { used = 0; }
            const int most = a == "--request-seconds" ? 600 : 1'000'000;
            if (used != v.size() || n < 1 || n > most)
                return fail(a + ": '" + v + "' is not a whole number from 1 to " + std::to_string(most));
            (a == "--signups-per-address"       ? config.signupLimit
             : a == "--connections-per-address" ? config.connectionsPerAddress
                                                : config.requestSeconds) = n;
        } else if (a == "--title") {
            if (!value(config.title) || config.title.empty()) return fail("--title needs an identifier");
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    config.log = [](const std::string& line) { std::fprintf(stderr, "wheelie-server: %s\n", line.c_str()); };

    std::unique_ptr<server::Database> store;
    try {
        store = server::openDatabase(db);
        if (demo) {
            int made = server::seedDemo(*store);
            std::printf(made > 0 ? "wheelie-server: added %d demo players\n"
                                 : "wheelie-server: the store has players already; no demo players added\n",
                        made);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wheelie-server: %s\n", e.what());
        return 1;
    }
    // The address a connection URL names may hold a password: show only where a file lives.
    std::string where = server::isPostgresUrl(db) ? "PostgreSQL" : db;

    server::LeaderboardServer srv(config, std::move(store));
    std::string error;
    if (!srv.start(error)) {
        std::fprintf(stderr, "wheelie-server: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<server::RoomServer> roomServer;
    if (rooms) {
        server::RoomServerConfig rc;
        rc.host = config.host;
        rc.port = roomsPort;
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
    // Every open connection is a descriptor: the soft limit (often 1 024) would cap the server
    // well below what it is built to hold, so it takes what the system allows it.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // A client that hangs up mid-answer must not take the server down with it.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("wheelie-server: serving http://%s:%d (store: %s)\n", config.host.c_str(), srv.port(), where.c_str());
    std::fflush(stdout);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (roomServer) {
        roomServer->stop();
        auto st = roomServer->stats();
        std::printf("wheelie-server: race rooms: %llu packets, %llu dropped, %llu refused, %llu race times rejected\n",
                    static_cast<unsigned long long>(st.packetsIn), static_cast<unsigned long long>(st.dropped),
                    static_cast<unsigned long long>(st.refused), static_cast<unsigned long long>(st.timesRejected));
    }
    srv.stop();
    std::printf("wheelie-server: stopped\n");
    return 0;
}
