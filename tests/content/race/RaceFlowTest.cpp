// The whole online race in one process: a room server and four game worlds, each with its own
// room client, from the lobby through the countdown and the finish to the results and back.
#include "tests/content/race/RaceFlowFixture.hpp"

using namespace engine;
using race_flow::Player;
using race_flow::RaceFlow;

TEST_F(RaceFlow, FourRidersFromTheLobbyToTheResultsAndBack) { wholeRace(); }

TEST_F(RaceFlow, ALostServerMidRaceReturnsEveryoneToTheLobbyWithTheReason) {
    toTheTrack();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until(
        [&] {
            auto* g = players[0]->rt->scene().findObjectOfType<game::gamelogic>();
            return g && g->playing == 1;
        },
        3000));
    // Chat rides in the name: Bo's "hi" shows as Bo(hi) in Ann's list.
    Scene& bo = players[1]->rt->scene();
    bo.find("textiisend")->getComponent<InputField>()->setText("hi");
    bo.find("sendmessage")->sendMessage("sendnow");
    ASSERT_TRUE(
        until([&] { return players[0]->rooms.players().size() > 1 && players[0]->rooms.players()[1].name == "Bo(hi)"; },
              3000));
    EXPECT_EQ(bo.find("textiisend")->getComponent<InputField>()->text(), "");
    server.reset(); // gone without a word, as a crashed host or a cut cable
    ASSERT_TRUE(until(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (auto& p : players)
                if (p->rt->scenes().activeIndex() != content::kLobbyScene) return false;
            return true;
        },
        12000));
    frame(); // the lobby starts in the frame after it is loaded
    for (auto& p : players)
        EXPECT_EQ(
            p->rt->scene().findObjectOfType<game::lobby>()->status.rfind("The connection to the server was lost.", 0),
            0u);
}

TEST_F(RaceFlow, TheMenusLeaveTheRaceTheirWaysAndTheFirstResultCheckEndsItForAll) {
    toTheTrack();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until(
        [&] {
            for (auto& p : players) {
                auto* g = p->rt->scene().findObjectOfType<game::gamelogic>();
                if (!g || g->playing != 1 || !p->rt->scene().find("mopo")) return false;
            }
            return true;
        },
        3000));
    auto click = [](Scene& s, const char* name) { s.find(name)->getComponent<Button>()->onClick.invoke(); };

    // Ride again: the own bicycle, and nothing else, goes back to "spawnplace"; the menu closes.
    Scene& di = players[3]->rt->scene();
    SceneObject* bike = di.find("mopo");
    bike->transform().setPosition({5, 3, 40});
    di.find("menu")->transform().setLocalPosition({0, 0, 0});
    click(di, "rideagain");
    Vector3 spawn = di.find("spawnplace")->transform().position();
    EXPECT_FLOAT_EQ(bike->transform().position().z, spawn.z);
    EXPECT_FLOAT_EQ(bike->transform().position().x, spawn.x);
    EXPECT_GT(di.find("menu")->transform().localPosition().x, 5000);
    EXPECT_EQ(players[3]->rt->scenes().activeIndex(), 6) << "the race goes on";

    // Cy's garage button: out of the room at once, its bicycle gone for the others, the lobby
    // four seconds later.
    click(players[2]->rt->scene(), "menugarage");
    EXPECT_FALSE(players[2]->rooms.inRoom());
    ASSERT_TRUE(until([&] { return players[0]->rooms.players().size() == 3; }, 500));
    ASSERT_TRUE(until([&] { return players[0]->rt->scene().findAllWithTag("Player").size() == 3; }, 100));
    until([] { return false; }, 150);
    EXPECT_EQ(players[2]->rt->scenes().activeIndex(), 6) << "not before four seconds";
    ASSERT_TRUE(until([&] { return players[2]->rt->scenes().activeIndex() == content::kLobbyScene; }, 100));

    // Di leaves by Escape: off the server at once and into the garage; the room holds her place.
    click(players[3]->rt->scene(), "garagebutton");
    EXPECT_EQ(players[3]->rooms.connection(), net::RoomConnection::Disconnected);
    frame();
    EXPECT_EQ(players[3]->rt->scenes().activeIndex(), 0);
    int diId = -1;
    for (auto& p : players[0]->rooms.players())
        if (p.name == "Di") diId = p.id;
    ASSERT_TRUE(until([&] { return players[0]->rooms.player(diId) && !players[0]->rooms.player(diId)->present; }, 500));

    // Ann crosses the line, Bo never does: Ann's result check ten seconds on ends the race for
    // Bo as well, through her "PlayerLives", and both lists are the same.
    Player& ann = *players[0];
    bool crossed = false;
    ASSERT_TRUE(until(
        [&] {
            auto* g = ann.rt->scene().findObjectOfType<game::gamelogic>();
            SceneObject* own = ann.rt->scene().find("mopo");
            if (g && own && g->mytimer > 8.0f) {
                Vector3 at = own->transform().position();
                own->transform().setPosition({at.x, 1.0f, crossed ? 150.0f : 160.0f});
                crossed = !crossed;
            }
            return manager(ann)->omaaika > 0;
        },
        1000));
    game::RaceManager* bo = manager(*players[1]);
    ASSERT_TRUE(until([&] { return bo->resultsShown && manager(ann)->resultsShown; }, 700));
    ASSERT_TRUE(until([&] { return manager(ann)->serverPoints >= 0; }, 200));
    // Di's held place has run out by now: the list is Ann's and Bo's.
    ASSERT_EQ(bo->results.size(), 2u);
    ASSERT_EQ(manager(ann)->results.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(bo->results[i].name, manager(ann)->results[i].name);
        EXPECT_EQ(bo->results[i].score, manager(ann)->results[i].score);
    }
    EXPECT_EQ(bo->results[1].name, "Bo");
    EXPECT_EQ(bo->results[1].score, 0) << "not finished when the race ended";
    EXPECT_EQ(manager(ann)->serverPoints, 50);
    EXPECT_EQ(manager(ann)->voitin, 1);
    until([] { return false; }, 50);
    EXPECT_EQ(bo->serverPoints, -1) << "no time, no ranking";
    EXPECT_EQ(players[1]->rt->prefs().getInt("pelasi"), 1);
    EXPECT_EQ(players[1]->rt->prefs().getInt("munarvo"), 0);
    EXPECT_EQ(players[1]->rt->scene().find("menutext")->getComponent<Text>()->text,
              "Ann: " + net::protocol::room::raceTimeText(manager(ann)->results[0].score) + "\n\nBo: -\n\n");
}

// A rider alone in a room races to the end and is placed first, but wins nothing: no coins and
// no rating points, on this side or the server's.
struct SoloRaceFlow : RaceFlow {
    SoloRaceFlow() { riders = 1; }
};
TEST_F(SoloRaceFlow, ARiderAloneFinishesFirstAndIsPaidNothing) {
    toTheTrack();
    if (HasFatalFailure()) return;
    Player& ann = *players[0];
    ASSERT_TRUE(until(
        [&] {
            Scene& s = ann.rt->scene();
            if (!s.findObjectOfType<race_flow::LineCrosser>())
                s.createObject("crosser")->addComponent<race_flow::LineCrosser>()->at = 16;
            auto* m = manager(ann);
            return m && m->resultsShown && m->serverPoints >= 0;
        },
        2000));
    auto* m = manager(ann);
    EXPECT_GT(m->omaaika, 0);
    EXPECT_EQ(m->place, 1);
    EXPECT_EQ(m->serverPoints, 0);
    EXPECT_EQ(m->voitin, 0);
    EXPECT_EQ(ann.rt->prefs().getInt("coins"), 0);
    EXPECT_EQ(ann.rt->prefs().getInt("munarvo"), 0);
    EXPECT_NE(ann.rt->scene().find("menuinfoa")->getComponent<Text>()->text.find("Ridden alone"), std::string::npos);
    EXPECT_EQ(m->InfoText->text.rfind("Nobody won", 0), 0u) << m->InfoText->text;
}
