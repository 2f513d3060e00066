/*
 * Lets a test drive the ranking menu against a real leaderboard server running in the same
 * process. Garage builds the scene, starts the server or picks a dead port, and passes the client
 * to the game through the shared services. A test then calls open, which asks for a board and runs
 * frames until the answer has been dealt with, and reads the result with row and text. Calling
 * connect again points the same scene and account file at another port.
 */
#pragma once
// A garage-like fixture for the ranking menu: the objects rankingoma looks up by name, a
// wheelie-server on a loopback port, and the world's leaderboard service pointed at it.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/app/Harness.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/online/LeaderboardClient.hpp"
#include "game/services/rankingoma.hpp"
#include "server/Server.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace ranking {

using namespace engine;

// Each row gets position as child 0 and score as child 1, and Garage::row reads them by these
// indexes. The component's loading name must match the template that Garage registers.
inline void buildGarage(Scene& s) {
    s.createObject("Canvas");
    SceneObject* view = s.createObject("Viewportranking");
    s.createObject("list", view)->setActive(false);
    s.createObject("mydailyscore")->addComponent<Text>();
    SceneObject* content = s.createObject("rankingcontent");
    for (int i = 0; i < 50; ++i) {
        SceneObject* row = s.createObject("row" + std::to_string(i), content);
        s.createObject("position", row)->addComponent<Text>();
        s.createObject("score", row)->addComponent<Text>();
    }
    auto* r = s.createObject("ranking")->addComponent<game::rankingoma>();
    r->loading = "ui/loading";
    r->rankingcontent = content;
}

// Member order matters, as destruction runs backwards: the harness goes before the services it
// points to, the client before the server, and the temporary folder last.
struct Garage {
    engine::testing::TempDir dir;
    std::unique_ptr<server::LeaderboardServer> srv;
    std::shared_ptr<net::AccountKeeper> accounts;
    std::unique_ptr<net::AsyncLeaderboard> backend;
    Services services;
    Harness harness{[](Scene& s) { buildGarage(s); }};

    explicit Garage(bool withServer = true, server::ServerConfig config = {}) {
        harness.runtime.templates().add("ui/loading", [](Scene& s) { return s.createObject("loading"); });
        if (withServer) {
            // Port 0 lets the system choose a free port and overrides one set by the caller. The
            // real number is known after start, so connect reads it later.
            config.port = 0;
            srv = std::make_unique<server::LeaderboardServer>(config, server::openSqlite(dir.file("server.db")));
            std::string error;
            if (!srv->start(error)) throw std::runtime_error(error);
        }
        accounts = std::make_shared<net::AccountKeeper>(dir.file("profile/leaderboard-account.json"));
        connect(withServer ? srv->port() : unusedPort());
        harness.runtime.context().services = &services;
        harness.runtime.addSystem(std::make_unique<ServicesSystem>(services));
    }
    // Destroys the old client before making the new one, and services holds a stale pointer in
    // between, so call it between frames. Whoever took the old pointer from backend needs the new
    // one.
    void connect(int port) {
        backend.reset();
        backend =
            std::make_unique<net::AsyncLeaderboard>(net::ServerAddress{"http", "127.0.0.1", port}, "wheelie", accounts);
        services.leaderboard = backend.get();
    }
    // A port nothing listens on: a server started and stopped again.
    static int unusedPort() {
        server::ServerConfig c;
        c.port = 0;
        server::LeaderboardServer s(c, server::openSqlite(":memory:"));
        std::string error;
        s.start(error);
        int port = s.port();
        s.stop();
        return port;
    }

    game::rankingoma& ranking() { return *harness.component<game::rankingoma>("ranking"); }
    std::string text(const std::string& path) {
        SceneObject* o = harness.scene().findAny(path);
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<none>";
    }
    std::string row(int i, int part) {
        Transform* r = harness.find("rankingcontent")->transform().getChild(i);
        return r->getChild(part)->object().getComponent<Text>()->text;
    }
    bool loadingShown() { return !harness.scene().findAllWithTag("loading").empty(); }

    // Runs frames (of 0.02 s game time) until the opening is over: a board shown or given up.
    bool open(int board, double seconds = 15) {
        // An emptied log means that messages found afterwards belong to this opening.
        harness.log().clear();
        ranking().gotoleadernow(board);
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            harness.frames(1);
            // Both conditions are needed: the loading sign must be gone and no request may be
            // pending. The short sleep below gives the network real time, as frames advance just
            // the game's clock.
            if (!loadingShown() && backend->pending() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Needs a fixture built with a server, because the account is looked up by that server's
    // address. Returns 0 when there is none yet.
    std::int64_t account() {
        auto c = accounts->get("http://127.0.0.1:" + std::to_string(srv->port()));
        return c ? c->account : 0;
    }
};

} // namespace ranking
