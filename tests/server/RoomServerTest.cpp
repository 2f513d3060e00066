// The race rooms: four clients and the server in one process, from the lobby to the result.
#include <random>

#include "protocol/Room.hpp"
#include "server/Database.hpp"
#include "server/Secrets.hpp"
#include "tests/engine/store/TempDir.hpp"
#include "tests/server/RoomFixture.hpp"

namespace rp = net::protocol::room;
using Kind = net::RoomEvent::Kind;

namespace {

struct Race : RoomFixture {
    std::vector<RawRoomClient*> riders;

    // Four in one room, the first its master, each with a bicycle.
    void fourInRoom() {
        const char* names[] = {"Ann", "Bo", "Cy", "Di"};
        for (int i = 0; i < 4; ++i) riders.push_back(&add(names[i], 100 + i));
        riders[0]->createRoom("x1t-Sunday", 4);
        ASSERT_TRUE(until([&] { return riders[0]->inRoom(); }));
        for (int i = 1; i < 4; ++i) riders[i]->joinRoom("x1t-Sunday");
        ASSERT_TRUE(until([&] {
            for (auto* r : riders)
                if (r->players().size() != 4) return false;
            return true;
        }));
    }
    void spawnAll() {
        for (auto* r : riders) r->instantiate("mopo0", {0, 1, 0}, {});
        ASSERT_TRUE(until([&] {
            for (auto* r : riders)
                if (r->objects().size() != 4) return false;
            return true;
        }));
    }
    // The master's start signal through every bicycle's view, slot by slot.
    void startSignal() {
        int slot = 0;
        for (auto& [view, o] : riders[0]->objects()) riders[0]->rpc(view, "startracee", slot++);
        ASSERT_TRUE(until([&] {
            for (auto* r : riders) {
                int n = 0;
                for (auto& e : seen[index(*r)]) n += e.kind == Kind::Rpc && e.name == "startracee";
                if (n != 4) return false;
            }
            return true;
        }));
    }
    int viewOf(net::RoomClient& c) {
        for (auto& [view, o] : c.objects())
            if (o.owner == c.localPlayer()) return view;
        return 0;
    }
};

} // namespace

TEST_F(Race, FromLobbyToResultEveryoneSeesTheSameAndTheServerRanks) {
    fourInRoom();
    EXPECT_TRUE(riders[0]->isMaster());
    EXPECT_FALSE(riders[1]->isMaster());

    // A rider who is not master cannot load the race for the room.
    riders[1]->loadLevelForAll(6);
    ASSERT_TRUE(until([&] { return had(*riders[1], Kind::Refused); }));
    EXPECT_EQ(take(*riders[1], Kind::Refused)[0].code, rp::Refusal::NotMaster);
    EXPECT_FALSE(had(*riders[2], Kind::LoadLevel));

    riders[0]->loadLevelForAll(6);
    ASSERT_TRUE(until([&] {
        for (auto* r : riders)
            if (!had(*r, Kind::LoadLevel)) return false;
        return true;
    }));
    for (auto* r : riders) EXPECT_EQ(take(*r, Kind::LoadLevel)[0].arg, 6);
    for (auto* r : riders) r->setProperty("PlayerLoadedLevel", 1);
    ASSERT_TRUE(until([&] {
        for (auto& p : riders[0]->players())
            if (p.property("PlayerLoadedLevel") != 1) return false;
        return true;
    }));
    riders[0]->setStartTime(0);
    ASSERT_TRUE(until([&] { return had(*riders[3], Kind::CountdownExpired); }));
    spawnAll();
    startSignal();

    // Go! is six seconds after the start signal on the server's clock.
    clockMs += 6000 + 75'500;
    riders[0]->reportFinish(75'500);
    ASSERT_TRUE(until([&] { return riders[0]->players()[0].score != 0; }));
    clockMs += 1'000;
    riders[1]->reportFinish(76'480);
    riders[2]->reportFinish(76'500);
    // A time the server's clock says cannot be: finished a minute sooner than possible.
    riders[3]->reportFinish(10'000);
    ASSERT_TRUE(until([&] { return had(*riders[3], Kind::Refused); }));
    EXPECT_EQ(take(*riders[3], Kind::Refused)[0].code, rp::Refusal::TimeRejected);
    ASSERT_TRUE(until([&] {
        for (auto& p : riders[3]->players())
            if (p.name != "Di" && p.score == 0) return false;
        return true;
    }));
    for (auto* r : riders) {
        ASSERT_EQ(r->players().size(), 4u);
        EXPECT_EQ(r->players()[0].score, -75'500);
        EXPECT_EQ(r->players()[1].score, -76'480);
        EXPECT_EQ(r->players()[2].score, -76'500);
        EXPECT_EQ(r->players()[3].score, 0) << "the impossible time is not ranked";
    }

    clockMs += rp::ResultDelayMs;
    ASSERT_TRUE(until([&] {
        for (int i = 0; i < 3; ++i)
            if (!had(*riders[i], Kind::Result)) return false;
        return true;
    }));
    auto r0 = take(*riders[0], Kind::Result)[0], r1 = take(*riders[1], Kind::Result)[0],
         r2 = take(*riders[2], Kind::Result)[0];
    EXPECT_EQ(r0.arg, 50);
    EXPECT_EQ(r0.place, 1);
    EXPECT_EQ(r1.arg, 20);
    EXPECT_EQ(r2.arg, 0) << "third of four gains nothing";
    EXPECT_EQ(r2.place, 3);
    EXPECT_EQ(server->rating(100), 50);
    EXPECT_EQ(server->rating(101), 20);
    EXPECT_EQ(r0.rating, 50);
    EXPECT_FALSE(had(*riders[3], Kind::Result)) << "a rider without an accepted time is not ranked";
    EXPECT_GE(server->stats().timesRejected, 1u);
}

// A rider's "PlayerLives" ends the race for the room: the server ranks every accepted time at
// that moment, as each client's result check does, and a finish after it does not count.
TEST_F(Race, PlayerLivesEndsTheRaceAndTheServerRanksEveryoneThen) {
    fourInRoom();
    riders[0]->loadLevelForAll(6);
    spawnAll();
    startSignal();
    clockMs += 6000 + 60'000;
    riders[0]->reportFinish(60'000);
    ASSERT_TRUE(until([&] { return riders[0]->players()[0].score != 0; }));
    clockMs += 500;
    riders[1]->reportFinish(60'500);
    ASSERT_TRUE(until([&] { return riders[3]->players()[1].score == -60'500; }));
    riders[0]->setProperty("PlayerLives", 0);
    ASSERT_TRUE(until([&] { return had(*riders[0], Kind::Result) && had(*riders[1], Kind::Result); }));
    EXPECT_EQ(take(*riders[0], Kind::Result)[0].arg, 50);
    EXPECT_EQ(take(*riders[1], Kind::Result)[0].arg, 20) << "ranked at the end, not ten seconds after its own finish";
    // Every client was told in the same snapshot.
    for (auto* r : riders) EXPECT_EQ(r->player(riders[0]->localPlayer())->property("PlayerLives", -1), 0);

    clockMs += 1000;
    riders[2]->reportFinish(61'500);
    ASSERT_TRUE(until([&] { return had(*riders[2], Kind::Refused); }));
    EXPECT_EQ(take(*riders[2], Kind::Refused)[0].code, rp::Refusal::TimeRejected);
    clockMs += rp::ResultDelayMs;
    settle();
    EXPECT_FALSE(had(*riders[2], Kind::Result));
    EXPECT_FALSE(had(*riders[3], Kind::Result));
    EXPECT_EQ(server->rating(100), 50);
    EXPECT_EQ(server->rating(101), 20);
}

// Racing alone in a room, or against riders who came after the start, is not a race: it would
// be the winner's points on the account's board at will.
TEST_F(Race, ARiderAloneIsPlacedButEarnsNoPointsHoweverOftenItRaces) {
    net::RoomClient& ann = add("Ann", 100);
    for (int race = 0; race < 3; ++race) {
        // As the game does: a room of its own for each race, left after the result.
        ann.leaveRoom();
        ann.createRoom("Alone", 4);
        ASSERT_TRUE(until([&] { return ann.inRoom() && ann.objects().empty(); }));
        ann.instantiate("mopo0", {0, 1, 0}, {});
        ASSERT_TRUE(until([&] { return ann.objects().size() == 1; }));
        ann.loadLevelForAll(6);
        ASSERT_TRUE(until([&] { return had(ann, Kind::LoadLevel); }));
        take(ann, Kind::LoadLevel);
        ann.rpc(viewOf(ann), "startracee", 0);
        ASSERT_TRUE(until([&] { return ann.raceStarted(); }));
        clockMs += 6000 + 60'000;
        ann.reportFinish(60'000);
        // Bo comes in after the start of the last race: no one else was in that race still.
        if (race == 2) {
            net::RoomClient& bo = add("Bo", 101);
            bo.joinRoom("Alone");
            ASSERT_TRUE(until([&] { return ann.players().size() == 2; }));
        }
        ASSERT_TRUE(until([&] { return ann.players()[0].score != 0; }));
        clockMs += rp::ResultDelayMs;
        ASSERT_TRUE(until([&] { return had(ann, Kind::Result); })) << race;
        auto r = take(ann, Kind::Result)[0];
        EXPECT_EQ(r.place, 1) << race;
        EXPECT_EQ(r.arg, 0) << race;
    }
    EXPECT_EQ(server->rating(100), 0);
}

TEST_F(Race, AClientMovesAndSetsOnlyWhatIsItsOwn) {
    fourInRoom();
    spawnAll();
    int other = riders[1]->localPlayer();
    riders[2]->setPropertyOf(other, "IsPlayerReady", 1);
    ASSERT_TRUE(until([&] { return had(*riders[2], Kind::Refused); }));
    EXPECT_EQ(take(*riders[2], Kind::Refused)[0].code, rp::Refusal::NotOwner);
    settle();
    EXPECT_EQ(riders[0]->player(other)->property("IsPlayerReady", -1), -1);

    // A state for someone else's bicycle is not passed on; one for its own is.
    int bosView = viewOf(*riders[1]);
    std::uint64_t refusedBefore = server->stats().refused;
    riders[2]->sendState(bosView, 1, {50, 0, 0}, {}, {});
    riders[1]->sendState(bosView, 2, {7, 1, 0}, {}, {});
    ASSERT_TRUE(until([&] { return riders[0]->states(bosView) != nullptr; }));
    settle();
    ASSERT_EQ(riders[0]->states(bosView)->size(), 1u);
    EXPECT_FLOAT_EQ(riders[0]->states(bosView)->back().position.x, 7);
    EXPECT_GT(server->stats().refused, refusedBefore);

    // Remote calls go through one's own views; only the master sends the start signal.
    riders[2]->rpc(bosView, "hello", 1);
    riders[2]->rpc(viewOf(*riders[2]), "startracee", 0);
    ASSERT_TRUE(until([&] { return take(*riders[2], Kind::Refused).size() >= 2 || had(*riders[0], Kind::Rpc); }, 500));
    settle();
    EXPECT_FALSE(had(*riders[0], Kind::Rpc));
    riders[2]->rpc(viewOf(*riders[2]), "hello", 3);
    ASSERT_TRUE(until([&] { return had(*riders[0], Kind::Rpc); }));
    EXPECT_EQ(take(*riders[0], Kind::Rpc)[0].arg, 3);
}

TEST_F(Race, ADroppedPlayerKeepsItsPlaceForTenSecondsOnly) {
    fourInRoom();
    riders[1]->setProperty("IsPlayerReady", 1);
    int bo = riders[1]->localPlayer();
    ASSERT_TRUE(until([&] { return riders[0]->player(bo)->property("IsPlayerReady") == 1; }));

    // Bo's line drops; the room keeps the place (not present) and it comes back within 10 s.
    riders[1]->disconnect();
    ASSERT_TRUE(until([&] { return riders[0]->player(bo) && !riders[0]->player(bo)->present; }));
    clockMs += 9'000;
    std::string error;
    ASSERT_TRUE(riders[1]->reconnect(error)) << error;
    ASSERT_TRUE(until([&] { return riders[1]->inRoom(); }));
    EXPECT_EQ(riders[1]->localPlayer(), bo);
    EXPECT_EQ(riders[1]->players()[1].id, bo) << "the same slot";
    EXPECT_EQ(riders[1]->player(bo)->property("IsPlayerReady"), 1);
    EXPECT_TRUE(riders[0]->player(bo)->present);

    // A fifth player finds the room full while a place is held.
    auto& eve = add("Eve");
    riders[2]->disconnect();
    ASSERT_TRUE(until([&] { return !riders[0]->player(riders[2]->localPlayer())->present; }));
    eve.joinRoom("x1t-Sunday");
    ASSERT_TRUE(until([&] { return had(eve, Kind::Refused); }));
    EXPECT_EQ(take(eve, Kind::Refused)[0].code, rp::Refusal::RoomFull);

    // Past ten seconds the place is gone and a return is a new player in the lobby.
    int cy = riders[2]->localPlayer();
    clockMs += 10'001;
    ASSERT_TRUE(until([&] { return riders[0]->players().size() == 3; }));
    ASSERT_TRUE(riders[2]->reconnect(error)) << error;
    ASSERT_TRUE(until([&] { return riders[2]->connected(); }));
    settle();
    EXPECT_FALSE(riders[2]->inRoom());
    EXPECT_NE(riders[2]->localPlayer(), cy);
    eve.joinRoom("x1t-Sunday");
    ASSERT_TRUE(until([&] { return eve.inRoom(); }));
}

TEST_F(Race, TheMasterLeavingHandsTheRoomOn) {
    fourInRoom();
    riders[0]->leaveRoom();
    ASSERT_TRUE(until([&] { return riders[1]->players().size() == 3; }));
    EXPECT_TRUE(riders[1]->isMaster());
    EXPECT_FALSE(riders[0]->inRoom());
}

// What happens in the room while a rider's line is down reaches it when it is back, and what it
// asked for meanwhile (which could not go) is asked again, and made once.
TEST_F(Race, ARiderBackFromADropHasWhatWasSaidMeanwhileAndWhatItAsked) {
    fourInRoom();
    riders[0]->loadLevelForAll(6);
    ASSERT_TRUE(until([&] { return had(*riders[1], Kind::LoadLevel); }));
    int bo = riders[1]->localPlayer();
    riders[1]->disconnect();
    ASSERT_TRUE(until([&] { return !riders[0]->player(bo)->present; }));

    riders[0]->instantiate("mopo0", {0, 1, 0}, {});
    riders[2]->instantiate("mopo0", {0, 1, 0}, {});
    riders[0]->setStartTime(0);
    ASSERT_TRUE(until([&] { return had(*riders[0], Kind::CountdownExpired) && riders[0]->objects().size() == 2; }));
    riders[1]->instantiate("mopo1", {1, 1, 0}, {});
    riders[1]->setProperty("PlayerLoadedLevel", 1);
    seen[index(*riders[1])].clear();

    std::string error;
    ASSERT_TRUE(riders[1]->reconnect(error)) << error;
    ASSERT_TRUE(until([&] {
        return riders[1]->inRoom() && riders[1]->objects().size() == 3 && riders[0]->objects().size() == 3 &&
               riders[0]->player(bo)->property("PlayerLoadedLevel") == 1;
    }));
    EXPECT_TRUE(had(*riders[1], Kind::CountdownExpired)) << "the countdown ran out while Bo was away";
    EXPECT_TRUE(riders[1]->countdownOver());
    EXPECT_EQ(take(*riders[1], Kind::Spawned).size(), 3u) << "each bicycle once, its own with the others";

    // Asked again, by the rejoin and by its copies, and made once; the same number is the same
    // bicycle however it comes.
    riders[1]->sendRaw(rp::encode(rp::Instantiate{"mopo1", {}, {}, 1}));
    riders[1]->sendRaw(rp::encode(rp::Instantiate{"mopo1", {}, {}, 1}), false);
    settle(1200);
    int bos = 0;
    for (auto& [view, o] : riders[0]->objects()) bos += o.owner == bo;
    EXPECT_EQ(bos, 1);
    EXPECT_EQ(riders[3]->objects().size(), 3u);
}

// The master's start signal goes once per bicycle; a rider whose line was down when it went gets
// it when back, and its honest time, five seconds short of the server's measure because its clock
// started that much later, counts; a faked one still does not.
TEST_F(Race, TheStartReachesARiderBackFromADropAndItsLateStartedTimeCounts) {
    fourInRoom();
    riders[0]->loadLevelForAll(6);
    spawnAll();
    int di = riders[3]->localPlayer();
    int diView = viewOf(*riders[3]);
    riders[3]->disconnect();
    ASSERT_TRUE(until([&] { return !riders[0]->player(di)->present; }));

    std::vector<int> views;
    for (auto& [view, o] : riders[0]->objects()) views.push_back(view);
    for (int i = 0; i < 4; ++i) riders[0]->rpc(views[i], "startracee", i);
    auto starts = [&](net::RoomClient& c) {
        int n = 0;
        for (auto& e : seen[index(c)]) n += e.kind == Kind::Rpc && e.name == "startracee";
        return n;
    };
    ASSERT_TRUE(until([&] { return starts(*riders[1]) == 4 && riders[1]->raceStarted(); }));
    // Sent again, as a master back from a drop of its own does: nobody is started twice.
    for (int i = 0; i < 4; ++i) riders[0]->rpc(views[i], "startracee", i);
    settle(300);
    EXPECT_EQ(starts(*riders[1]), 4);

    clockMs += 5'000;
    std::string error;
    ASSERT_TRUE(riders[3]->reconnect(error)) << error;
    ASSERT_TRUE(until([&] {
        for (auto& e : seen[index(*riders[3])])
            if (e.kind == Kind::Rpc && e.name == "startracee" && e.view == diView) return true;
        return false;
    }));
    settle(100); // its acknowledgement
    clockMs += 6'000 + 60'000;
    riders[3]->reportFinish(45'000); // sooner than even a late start allows
    ASSERT_TRUE(until([&] { return had(*riders[3], Kind::Refused); }));
    EXPECT_EQ(take(*riders[3], Kind::Refused)[0].code, rp::Refusal::TimeRejected);
    riders[3]->reportFinish(60'000);
    ASSERT_TRUE(until([&] { return riders[0]->player(di)->score == -60'000; }));

    // Cy crosses the line while its line is down: the finish is said again once it is back.
    riders[2]->disconnect();
    ASSERT_TRUE(until([&] { return !riders[0]->player(riders[2]->localPlayer())->present; }));
    riders[2]->reportFinish(65'900);
    clockMs += 2'000;
    ASSERT_TRUE(riders[2]->reconnect(error)) << error;
    ASSERT_TRUE(until([&] { return riders[0]->player(riders[2]->localPlayer())->score == -65'900; }));
    EXPECT_EQ(server->stats().timesRejected, 1u) << "the refused time counted once, however often it came";
}

// A rider that left the room while its line was down (the leave could not go) is out of it when
// the place is given back, as it asked.
TEST_F(Race, ALeaveSaidWhileTheLineWasDownHoldsWhenItComesBack) {
    fourInRoom();
    int bo = riders[1]->localPlayer();
    riders[1]->disconnect();
    ASSERT_TRUE(until([&] { return !riders[0]->player(bo)->present; }));
    riders[1]->leaveRoom();
    std::string error;
    ASSERT_TRUE(riders[1]->reconnect(error)) << error;
    ASSERT_TRUE(until([&] { return riders[1]->connected() && riders[0]->players().size() == 3; }));
    settle(700);
    EXPECT_FALSE(riders[1]->inRoom());
    EXPECT_EQ(riders[1]->localPlayer(), bo);
}

TEST_F(RoomFixture, GarbageAndOversizedPacketsAreDroppedAndCounted) {
    auto& mal = add("Mal");
    auto& ann = add("Ann");
    ann.createRoom("Room 1234");
    ASSERT_TRUE(until([&] { return ann.inRoom(); }));
    mal.joinRoom("Room 1234");
    ASSERT_TRUE(until([&] { return mal.inRoom(); }));

    std::mt19937 random(7);
    std::vector<std::vector<std::uint8_t>> bad = {
        {},                                                                          // empty
        {0xff, 1, 2, 3},                                                             // no such message
        {static_cast<std::uint8_t>(rp::Op::SetName), 0xff, 0xff, 'a'},               // a string longer than the packet
        {static_cast<std::uint8_t>(rp::Op::Finish), 1, 2},                           // cut short
        {static_cast<std::uint8_t>(rp::Op::ListRooms), 9},                           // bytes left over
        std::vector<std::uint8_t>(5000, static_cast<std::uint8_t>(rp::Op::SetName)), // oversized
    };
    auto nan = rp::encode(rp::State{1, 0, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {}, {}});
    bad.push_back(nan);
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> b(1 + random() % 300);
        for (auto& x : b) x = static_cast<std::uint8_t>(random());
        bad.push_back(b);
    }
    auto before = server->stats().dropped;
    for (auto& b : bad) mal.sendRaw(b);
    settle(300);
    EXPECT_GE(server->stats().dropped - before, 7u);

    // The server still serves, the room as it was.
    ann.setName("Ann(hi)");
    ASSERT_TRUE(
        until([&] { return mal.player(ann.localPlayer()) && mal.player(ann.localPlayer())->name == "Ann(hi)"; }));
    EXPECT_EQ(mal.players().size(), 2u);
}

TEST_F(RoomFixture, ChatInTheNameIsCutAndCleanedByTheServer) {
    auto& ann = add("Ann");
    auto& bo = add("Bo");
    ann.createRoom("Chat");
    ASSERT_TRUE(until([&] { return ann.inRoom(); }));
    bo.joinRoom("Chat");
    ASSERT_TRUE(until([&] { return bo.inRoom(); }));
    // The raw message, as a client that does not clean its own names would send it.
    bo.sendRaw(rp::encode(rp::SetName{"Bo(" + std::string("a\x01\x1b[2J") + std::string(200, 'z') + ")"}));
    ASSERT_TRUE(until([&] { return ann.player(bo.localPlayer())->name != "Bo"; }));
    std::string shown = ann.player(bo.localPlayer())->name;
    EXPECT_EQ(shown, "Bo(a[2J" + std::string(76, 'z') + ")");
}

TEST_F(RoomFixture, NoServerAndNoRoomGiveClearReasons) {
    net::RoomClient lost;
    net::RoomClientSettings s;
    s.port = 1; // nothing listens there
    s.connectTimeoutMs = 300;
    std::string error;
    ASSERT_TRUE(lost.connect(s, error));
    std::vector<net::RoomEvent> events;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (events.empty() && std::chrono::steady_clock::now() < end) {
        lost.poll();
        events = lost.takeEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::ConnectFailed);
    EXPECT_EQ(events[0].text, "The server cannot be reached.");

    auto& ann = add("Ann");
    ann.joinRandom();
    ASSERT_TRUE(until([&] { return had(ann, Kind::Refused); }));
    EXPECT_EQ(take(ann, Kind::Refused)[0].code, rp::Refusal::NoRoom);
    ann.listRooms();
    ASSERT_TRUE(until([&] { return had(ann, Kind::RoomList); }));
    EXPECT_TRUE(ann.rooms().empty());
}

// The game's own client is only configured at start; the lobby's first login connects it.
TEST_F(RoomFixture, AConfiguredClientConnectsWhenTheLobbyFirstAsks) {
    net::RoomClient game;
    net::RoomClientSettings s;
    s.port = server->port();
    s.playerName = "Cy";
    game.configure(s);
    settle();
    EXPECT_EQ(game.connection(), net::RoomConnection::Disconnected) << "configuring opens nothing";
    std::string error;
    ASSERT_TRUE(game.reconnect(error)) << error;
    bool up = false;
    for (int i = 0; i < 3000 && !up; ++i) {
        server->poll(0);
        game.poll();
        up = game.connected();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(up);
    EXPECT_EQ(game.localName(), "Cy");
}

TEST(RoomProtocol, TimesRankingAndNames) {
    EXPECT_EQ(rp::raceTimeText(-75'500), "75,500");
    EXPECT_EQ(rp::raceTimeText(-1'234'567), "1234,567");
    EXPECT_EQ(rp::raceTimeText(-42), "0,042");

    struct Case {
        std::int32_t slots[4];
        int own, started, beaten, points;
        bool won;
    };
    const std::int32_t A = rp::AbsentScore;
    Case cases[] = {
        {{-60'000, -61'000, A, A}, 0, 2, 3, 50, true},             // two riders: the winner beats the absent too
        {{-60'000, -61'000, A, A}, 1, 2, 2, 20, false},            // the second beats the two absent
        {{-60'000, -60'000, A, A}, 0, 2, 2, 20, false},            // a tie is not beaten
        {{-60'000, -61'000, -62'000, -63'000}, 2, 4, 1, 0, false}, // third of four
        {{A, -61'000, A, A}, 0, 2, 0, 0, false},                   // not finished beats nobody
        {{-60'000, A, A, A}, 4, 1, 0, 0, false},                   // no own slot
        {{-60'000, A, A, A}, 0, 1, 3, 0, false},                   // alone: nobody to beat, nothing won
        {{-60'000, -61'000, A, A}, 0, 1, 3, 0, false},             // the other came after the start
        {{-60'000, A, A, A}, 0, 2, 3, 50, true},                   // the other started, then left
    };
    for (auto& c : cases) {
        auto r = rp::rank(c.slots, c.own, c.started);
        EXPECT_EQ(r.beaten, c.beaten) << c.own;
        EXPECT_EQ(r.points, c.points) << c.own;
        EXPECT_EQ(r.won, c.won) << c.own;
    }

    EXPECT_EQ(rp::cleanName("Ann(hi)"), "Ann(hi)");
    EXPECT_EQ(rp::cleanName("\x07"), "");
    EXPECT_EQ(rp::cleanName(std::string(40, 'n')), std::string(24, 'n'));
    // UTF-8 is cut between characters, never inside one.
    std::string eighty = "";
    for (int i = 0; i < 81; ++i) eighty += "\xc3\xa4";
    EXPECT_EQ(rp::cleanName("A(" + eighty + ")").size(), 2 + 80 * 2 + 1u);

    rp::RoomSnapshot s;
    s.name = "x2t-Room";
    s.players.push_back({3, "Ann", -75'500, 1, {{"PlayerLoadedLevel", 1}}});
    rp::RoomSnapshot back;
    auto bytes = rp::encode(s);
    ASSERT_TRUE(rp::decode(bytes, back));
    EXPECT_EQ(back.players[0].properties[0].key, "PlayerLoadedLevel");
    bytes.pop_back();
    EXPECT_FALSE(rp::decode(bytes, back));
}

// With a store, the points go to the account's "rating" board, and only a proven account earns.
TEST(RoomRatings, TheServerKeepsTheRatingOnTheAccountsBoard) {
    engine::testing::TempDir dir;
    auto db = server::openSqlite(dir.file("rooms.db"));
    std::string secretA = server::newSecret(), secretB = server::newSecret();
    std::int64_t a = db->createAccount("Ann", server::hashSecret(secretA));
    std::int64_t b = db->createAccount("Bo", server::hashSecret(secretB));
    db->updateStatistics(a, {{"rating", 100}});

    std::int64_t clockMs = 5'000'000;
    server::RoomServerConfig config;
    config.port = 0;
    config.clock = [&] { return clockMs; };
    config.db = db.get();
    server::RoomServer srv(config);
    std::string error;
    ASSERT_TRUE(srv.start(error)) << error;
    net::RoomClient ann, bo;
    auto connect = [&](net::RoomClient& c, const char* name, std::int64_t account, const std::string& secret) {
        net::RoomClientSettings s;
        s.port = srv.port();
        s.playerName = name;
        s.account = account;
        s.secret = secret;
        ASSERT_TRUE(c.connect(s, error)) << error;
    };
    std::vector<net::RoomEvent> annEvents, boEvents;
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            srv.poll(0);
            ann.poll(), bo.poll();
            for (auto& e : ann.takeEvents()) annEvents.push_back(e);
            for (auto& e : bo.takeEvents()) boEvents.push_back(e);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    connect(ann, "Ann", a, secretA);
    connect(bo, "Bo", b, std::string(64, 'f')); // not Bo's secret
    ASSERT_TRUE(until([&] { return ann.connected() && bo.connected(); }));
    ann.createRoom("Rated");
    ASSERT_TRUE(until([&] { return ann.inRoom(); }));
    bo.joinRoom("Rated");
    ASSERT_TRUE(until([&] { return ann.players().size() == 2; }));
    ann.instantiate("mopo0", {}, {});
    bo.instantiate("mopo0", {}, {});
    ASSERT_TRUE(until([&] { return ann.objects().size() == 2 && bo.objects().size() == 2; }));
    int slot = 0;
    for (auto& [view, o] : ann.objects()) ann.rpc(view, "startracee", slot++);
    ASSERT_TRUE(until([&] {
        return std::count_if(boEvents.begin(), boEvents.end(), [](auto& e) { return e.kind == Kind::Rpc; }) == 2;
    }));
    clockMs += 6'000 + 60'000;
    ann.reportFinish(60'000);
    bo.reportFinish(60'100);
    ASSERT_TRUE(until([&] { return ann.players()[1].score != 0; }));
    clockMs += rp::ResultDelayMs;
    auto result = [](std::vector<net::RoomEvent>& v) -> const net::RoomEvent* {
        for (auto& e : v)
            if (e.kind == Kind::Result) return &e;
        return nullptr;
    };
    ASSERT_TRUE(until([&] { return result(annEvents) && result(boEvents); }));
    EXPECT_EQ(result(annEvents)->rating, 150);
    EXPECT_EQ(result(boEvents)->arg, 20) << "the ranking is made all the same";
    EXPECT_EQ(result(boEvents)->rating, -1) << "but no account was proven to keep it";
    EXPECT_EQ(db->readBoard("rating", 0, 10).entries.at(0).value, 150);
    EXPECT_EQ(db->readBoard("rating", 0, 10).entries.size(), 1u);
}
