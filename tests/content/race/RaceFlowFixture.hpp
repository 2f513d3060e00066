#pragma once
// A room server and four game worlds in one process, each with its own room client, from the
// lobby through the countdown and the finish to the results and back; optionally over a lossy
// line (tests/server/LossyRelay.hpp) at the wall clock's pace.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "content/Content.hpp"
#include "content/race/Race.hpp"
#include "engine/app/Runtime.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/race/RaceManager.hpp"
#include "game/race/gamelogic.hpp"
#include "game/race/lobby.hpp"
#include "game/race/rooms/RoomClient.hpp"
#include "server/RoomServer.hpp"
#include "tests/server/LossyRelay.hpp"

namespace race_flow {

using namespace engine;

struct Player {
    net::RoomClient rooms;
    Services services;
    std::unique_ptr<Runtime> rt;
};

// Puts the own bicycle over the finish line once the start sequencer's clock says, from inside
// the world's physics steps, so the time is exact however long the test's frames are (over a
// bad line the worlds keep the wall clock's pace, a busy machine's long frames included). Moved
// back and over again until the line has seen it.
struct LineCrosser : Behaviour {
    float at = 0; // seconds on the sequencer
    bool over = false;
    void fixedUpdate() override {
        auto* g = scene().findObjectOfType<game::gamelogic>();
        auto* m = scene().findObjectOfType<game::RaceManager>();
        SceneObject* own = scene().find("mopo");
        if (!g || g->soi < 3 || g->mytimer < at || !m || m->omaaika > 0 || !own) return;
        Vector3 p = own->transform().position();
        own->transform().setPosition({p.x, 1.0f, over ? 150.0f : 160.0f});
        over = !over;
    }
};

struct RaceFlow : ::testing::Test {
    std::unique_ptr<server::RoomServer> server;
    std::vector<std::unique_ptr<Player>> players;
    // A bad line between every client and the server: the worlds then run at the wall clock's
    // pace and the server keeps its own clock, as over a real network.
    std::optional<testing_net::LossyLine> line;
    std::unique_ptr<testing_net::LossyRelay> relay;
    std::chrono::steady_clock::time_point nextFrame, lastFrame;
    int riders = 4; // set before SetUp: how many worlds race

    void SetUp() override {
        server::RoomServerConfig c;
        c.port = 0;
        if (!line) {
            // Game time here runs many times faster than the network's real time, so a packet's
            // real delay is long in game seconds: the time check gets room for it.
            c.timeSlackMs = 1500;
            // The server's clock is the first world's: every world steps 0.02 s a frame in lockstep.
            c.clock = [this] {
                return 1'000'000 + static_cast<std::int64_t>(players[0]->rt->time().unscaledTime() * 1000.0);
            };
        }
        server = std::make_unique<server::RoomServer>(c);
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        if (line) {
            server->startThread();
            relay = std::make_unique<testing_net::LossyRelay>(server->port(), *line);
        }
        nextFrame = lastFrame = std::chrono::steady_clock::now();
        const char* names[] = {"Ann", "Bo", "Cy", "Di"};
        for (int i = 0; i < riders; ++i) {
            auto p = std::make_unique<Player>();
            RuntimeOptions o;
            o.echoLog = false;
            o.seed = 100 + i;
            p->rt = std::make_unique<Runtime>(std::move(o));
            p->services.rooms = &p->rooms;
            p->rt->context().services = &p->services;
            content::registerContent(*p->rt);
            p->rt->prefs().setString("myname", names[i]);
            net::RoomClientSettings s;
            s.port = relay ? relay->port() : server->port();
            s.playerName = names[i];
            ASSERT_TRUE(p->rooms.connect(s, error)) << error;
            players.push_back(std::move(p));
        }
    }

    void TearDown() override {
        // The clients go first, while the line they leave by is still there.
        players.clear();
        relay.reset();
        server.reset();
    }

    void frame() {
        if (relay) {
            // As the game's own loop: each world steps the wall time that passed, so its race
            // clock keeps up with the server's however busy the machine is (the engine's own
            // longest step is the only cap, as in the game).
            auto now = std::chrono::steady_clock::now();
            double dt = std::chrono::duration<double>(now - lastFrame).count();
            lastFrame = now;
            for (auto& p : players) p->rt->frame(dt);
            // A game polls its line every frame; these are in no scene that does until theirs loads.
            for (auto& p : players) p->rooms.poll();
            nextFrame = std::max(nextFrame + std::chrono::milliseconds(20), now);
            std::this_thread::sleep_until(nextFrame);
            return;
        }
        for (auto& p : players) p->rt->frame(0.02);
        if (server) server->poll(0);
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
    }
    template <class F>
    bool until(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    void toTheTrack() {
        for (auto& p : players) {
            // Bo joins a moment later, so Ann is the master whoever's packet is first.
            p->rt->scenes().loadNow(content::kLobbyScene);
            auto* l = p->rt->scene().findObjectOfType<game::lobby>();
            l->autoRoom = "x1t-Flow";
            l->autoStartPlayers = riders;
            if (p == players[0]) {
                ASSERT_TRUE(until([&] { return players[0]->rooms.inRoom(); }, patience(3000)));
            }
        }
        ASSERT_TRUE(until(
            [&] {
                for (auto& p : players)
                    if (p->rt->scenes().activeIndex() != 6) return false;
                return true;
            },
            patience(3000)))
            << "the master's start loads the track for everyone\n"
            << [&] {
                   std::string why;
                   for (auto& p : players) {
                       why += "scene " + std::to_string(p->rt->scenes().activeIndex()) + " connection " +
                              std::to_string(static_cast<int>(p->rooms.connection())) + " players " +
                              std::to_string(p->rooms.players().size()) + " ping " +
                              std::to_string(p->rooms.roundTripMs());
                       for (auto& q : p->rooms.players())
                           why += " " + q.name + (q.property("IsPlayerReady") == 1 ? "+" : "-") +
                                  (q.present ? "" : "(away)");
                       if (auto* l = p->rt->scene().findObjectOfType<game::lobby>())
                           why += " status '" + l->status + "'";
                       why += "\n";
                   }
                   return why;
               }();
        // On a bad line a master whose line dropped hands the room on and comes back as a rider.
        if (!line) { EXPECT_TRUE(players[0]->rooms.isMaster()); }
    }
    game::RaceManager* manager(Player& p) { return p.rt->scene().findObjectOfType<game::RaceManager>(); }
    // Over a bad line the race keeps the wall clock's pace and a dropped line takes seconds to
    // come back: the waits for the whole race are longer there (frames are at least 20 ms each).
    int patience(int frames) const { return line ? frames * 2 : frames; }

    // The whole race: the countdown, each rider over the line half a second after the one
    // before, the same results for everyone ten seconds on, the points, and back to the lobby.
    void wholeRace() {
        toTheTrack();
        if (HasFatalFailure()) return;

        // Everyone sees the same countdown and four bicycles; each crosses the line in its turn,
        // half a second after the one before.
        ASSERT_TRUE(until(
            [&] {
                int done = 0;
                for (std::size_t i = 0; i < players.size(); ++i) {
                    Scene& s = players[i]->rt->scene();
                    if (!s.findObjectOfType<LineCrosser>())
                        s.createObject("crosser")->addComponent<LineCrosser>()->at =
                            6.0f + 10.0f + 0.5f * static_cast<float>(i);
                    if (auto* m = manager(*players[i]); m && m->omaaika > 0) ++done;
                }
                return done == 4;
            },
            patience(2000)))
            << [&] {
                   std::string why;
                   for (auto& p : players) {
                       auto* g = p->rt->scene().findObjectOfType<game::gamelogic>();
                       why += "scene " + std::to_string(p->rt->scenes().activeIndex()) + " playing " +
                              std::to_string(g ? g->playing : -1) + " timer " + std::to_string(g ? g->mytimer : -1) +
                              " bikes " + std::to_string(p->rt->scene().findAllWithTag("Player").size()) +
                              " countdown " + std::to_string(p->rooms.countdownSet()) + " scale " +
                              std::to_string(p->rt->time().timeScale);
                       if (auto* l = p->rt->scene().findObjectOfType<game::lobby>()) why += " status " + l->status;
                       if (auto* b = p->rt->scene().findObjectOfType<game::bicycle_code>())
                           why += " crashed " + std::to_string(b->crashed) + " over " + std::to_string(b->rideOver) +
                                  " z " + std::to_string(b->object().transform().position().z);
                       why += "\n";
                   }
                   return why;
               }();
        for (auto& p : players) EXPECT_EQ(p->rt->scene().findAllWithTag("Player").size(), 4u);

        std::vector<std::string> last(players.size()); // what each rider's race came to, for a failure
        ASSERT_TRUE(until(
            [&] {
                for (std::size_t i = 0; i < players.size(); ++i)
                    if (auto* m = manager(*players[i]))
                        last[i] = "shown " + std::to_string(m->resultsShown) + " points " +
                                  std::to_string(m->serverPoints) + " time " + std::to_string(m->omaaika) +
                                  " reason '" + m->reason + "' line " +
                                  std::to_string(static_cast<int>(players[i]->rooms.connection()));
                for (auto& p : players)
                    if (!manager(*p) || !manager(*p)->resultsShown || manager(*p)->serverPoints < 0) return false;
                return true;
            },
            patience(800)))
            << "the results after ten seconds\n"
            << [&] {
                   std::string why;
                   for (auto& l : last) why += l + "\n";
                   for (auto& p : players) {
                       auto* m = manager(*p);
                       why += "scene " + std::to_string(p->rt->scenes().activeIndex());
                       if (m)
                           why += " shown " + std::to_string(m->resultsShown) + " points " +
                                  std::to_string(m->serverPoints) + " time " + std::to_string(m->omaaika) +
                                  " reason '" + m->reason + "'";
                       for (auto& q : p->rooms.players()) why += " " + q.name + "=" + std::to_string(q.score);
                       why += "\n";
                   }
                   return why + "rejected " + std::to_string(server->stats().timesRejected);
               }();
        std::vector<std::string> lists;
        for (auto& p : players) {
            std::string list;
            for (auto& r : manager(*p)->results) list += r.name + "=" + std::to_string(r.score) + ";";
            lists.push_back(list);
        }
        for (auto& l : lists) EXPECT_EQ(l, lists[0]) << "everyone sees the same list";
        EXPECT_EQ(manager(*players[0])->place, 1);
        EXPECT_EQ(manager(*players[0])->serverPoints, 50);
        EXPECT_EQ(manager(*players[1])->serverPoints, 20);
        EXPECT_EQ(manager(*players[2])->serverPoints, 0);
        EXPECT_EQ(players[0]->rt->prefs().getInt("munarvo"), 50);
        EXPECT_EQ(players[1]->rt->prefs().getInt("munarvo"), 20);
        EXPECT_EQ(players[0]->rt->prefs().getInt("coins"), 1000);
        EXPECT_EQ(players[1]->rt->prefs().getInt("coins"), 0);
        EXPECT_EQ(players[1]->rt->prefs().getInt("pelasi"), 1);
        float t0 = manager(*players[0])->omaaika, t1 = manager(*players[1])->omaaika;
        EXPECT_NEAR(t1 - t0, 500, 40);

        // The end notice, then back in the lobby, out of the room.
        ASSERT_TRUE(until(
            [&] {
                for (auto& p : players)
                    if (p->rt->scenes().activeIndex() != content::kLobbyScene) return false;
                return true;
            },
            patience(400)));
        until([] { return false; }, 20);
        for (auto& p : players) EXPECT_FALSE(p->rooms.inRoom());
    }
};

} // namespace race_flow