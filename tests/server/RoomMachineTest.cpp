// The race rooms with no network: lines are numbers, the clock is the test's, and what the rooms
// answer is read straight off their outbox.
#include <gtest/gtest.h>

#include <map>

#include "protocol/Room.hpp"
#include "server/RoomServerMachine.hpp"

namespace rp = net::protocol::room;
using server::LineId;
using server::Outgoing;

namespace {

struct Rooms : ::testing::Test {
    std::int64_t clockMs = 5'000'000;
    server::RoomMachine rooms{server::RoomMachineSettings{.clock = [this] { return clockMs; }}};
    std::map<LineId, std::vector<Outgoing>> sent; // what each line was told, in order
    std::vector<Outgoing> closes;                 // the lines the rooms closed or reset

    void collect() {
        for (auto& g : rooms.takeOutgoing())
            (g.kind == Outgoing::Kind::Send ? sent[g.line] : closes).push_back(std::move(g));
    }
    template <class M>
    void say(LineId line, const M& m, server::LineQuality q = {}) {
        rooms.received(line, rp::encode(m), q);
        collect();
    }
    void sayEmpty(LineId line, rp::Op op) {
        rooms.received(line, rp::encodeEmpty(op));
        collect();
    }
    // The messages of one kind a line was told since the last look, taken out of its list.
    template <class M>
    std::vector<M> told(LineId line, rp::Op op) {
        std::vector<M> out;
        std::vector<Outgoing> rest;
        for (auto& g : sent[line]) {
            M m;
            if (rp::opOf(g.bytes) == static_cast<std::uint8_t>(op) && rp::decode(g.bytes, m)) out.push_back(m);
            else rest.push_back(std::move(g));
        }
        sent[line] = std::move(rest);
        return out;
    }
    rp::Welcome hello(LineId line, const std::string& name, std::int64_t account = 0, std::int64_t resume = 0) {
        rooms.opened(line);
        say(line, rp::Hello{rp::Version, name, account, "", resume});
        auto w = told<rp::Welcome>(line, rp::Op::Welcome);
        EXPECT_EQ(w.size(), 1u) << name;
        return w.empty() ? rp::Welcome{} : w.back();
    }
    rp::RoomSnapshot room(LineId line) {
        auto s = told<rp::RoomSnapshot>(line, rp::Op::RoomSnapshot);
        EXPECT_FALSE(s.empty()) << "line " << line << " had no snapshot";
        return s.empty() ? rp::RoomSnapshot{} : s.back();
    }
    std::vector<rp::Refusal> refusals(LineId line) {
        std::vector<rp::Refusal> out;
        for (auto& r : told<rp::Refused>(line, rp::Op::Refused)) out.push_back(r.code);
        return out;
    }

    // Ann (line 1, master) and Bo (line 2) in one room, each with a bicycle; their views.
    int annId = 0, boId = 0, annView = 0, boView = 0;
    std::int64_t boToken = 0;
    void twoWithBicycles() {
        annId = hello(1, "Ann", 100).player;
        auto bo = hello(2, "Bo", 101);
        boId = bo.player;
        boToken = bo.resume;
        say(1, rp::CreateRoom{"Sunday", 4});
        say(2, rp::JoinRoom{"Sunday"});
        say(1, rp::Instantiate{"mopo0", {}, {}, 1});
        say(2, rp::Instantiate{"mopo1", {}, {}, 1});
        for (auto& s : told<rp::Spawned>(1, rp::Op::Spawned)) (s.owner == annId ? annView : boView) = s.view;
        ASSERT_NE(annView, 0);
        ASSERT_NE(boView, 0);
        sent.clear();
    }
    // The master loads the scene and starts both bicycles; both clients acknowledge at once.
    void start() {
        say(1, rp::StartMatch{3});
        say(1, rp::Rpc{annView, std::string(rp::names::StartRace), 0});
        say(1, rp::Rpc{boView, std::string(rp::names::StartRace), 1});
        for (auto& [line, list] : sent)
            for (auto& g : list)
                if (g.receipt) rooms.startHeard(*g.receipt);
    }
};

TEST_F(Rooms, OnlyAHelloOpensALineAndAJoinShowsTheRoomToAll) {
    rooms.opened(1);
    say(1, rp::CreateRoom{"Early", 4});
    EXPECT_TRUE(sent[1].empty()) << "nothing is answered before the hello";
    EXPECT_EQ(rooms.stats().dropped, 1u);

    int ann = hello(1, "Ann").player;
    int bo = hello(2, "Bo").player;
    EXPECT_NE(ann, bo);
    say(1, rp::CreateRoom{"Sunday", 4});
    say(2, rp::JoinRoom{"Sunday"});
    for (LineId line : {1, 2}) {
        rp::RoomSnapshot s = room(line);
        EXPECT_EQ(s.name, "Sunday");
        EXPECT_EQ(s.master, ann);
        ASSERT_EQ(s.players.size(), 2u);
        EXPECT_EQ(s.players[1].id, bo);
    }
    say(2, rp::JoinRoom{"Nowhere"});
    EXPECT_EQ(refusals(2), std::vector{rp::Refusal::NoRoom});

    // A bad version is refused and its line closed.
    rooms.opened(3);
    say(3, rp::Hello{rp::Version + 1, "Old", 0, "", 0});
    EXPECT_EQ(refusals(3), std::vector{rp::Refusal::BadVersion});
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].kind, Outgoing::Kind::CloseLater);
    EXPECT_EQ(closes[0].line, 3u);
}

TEST_F(Rooms, OnlyTheMasterStartsAndEachRiderHearsItsOwnStartOnItsChannel) {
    twoWithBicycles();
    say(2, rp::StartMatch{3});
    EXPECT_EQ(refusals(2), std::vector{rp::Refusal::NotMaster});
    say(1, rp::StartMatch{3});
    for (LineId line : {1, 2}) {
        auto load = told<rp::LoadLevel>(line, rp::Op::LoadLevel);
        ASSERT_EQ(load.size(), 1u);
        EXPECT_EQ(load[0].scene, 3);
    }
    say(2, rp::Rpc{boView, std::string(rp::names::StartRace), 1});
    EXPECT_EQ(refusals(2), std::vector{rp::Refusal::NotMaster});

    sent.clear();
    say(1, rp::Rpc{boView, std::string(rp::names::StartRace), 1});
    ASSERT_EQ(sent[2].size(), 2u); // the start signal and the room's state with "started"
    EXPECT_EQ(sent[2][0].channel, rp::StartChannel);
    ASSERT_TRUE(sent[2][0].receipt);
    EXPECT_EQ(sent[2][0].receipt->player, boId);
    EXPECT_TRUE(room(2).started);
    // Ann hears Bo's start on the ordered channel, with no receipt: it is not hers.
    ASSERT_FALSE(sent[1].empty());
    EXPECT_EQ(sent[1][0].channel, 0);
    EXPECT_FALSE(sent[1][0].receipt);

    // Sent again, it starts nobody twice.
    sent.clear();
    say(1, rp::Rpc{boView, std::string(rp::names::StartRace), 1});
    EXPECT_TRUE(sent[1].empty() && sent[2].empty());
}

TEST_F(Rooms, ARiderWhoseLineDroppedGetsItsPlaceAndItsStartBack) {
    twoWithBicycles();
    start();
    sent.clear();
    rooms.closed(2);
    collect();
    rp::RoomSnapshot held = room(1);
    ASSERT_EQ(held.players.size(), 2u);
    EXPECT_EQ(held.players[1].present, 0);

    clockMs += 3'000;
    auto back = hello(3, "Bo", 101, boToken);
    EXPECT_EQ(back.player, boId);
    EXPECT_EQ(back.resumedRoom, 1);
    EXPECT_EQ(told<rp::Spawned>(3, rp::Op::Spawned).size(), 2u);
    EXPECT_EQ(told<rp::LoadLevel>(3, rp::Op::LoadLevel).size(), 1u);
    auto starts = told<rp::RpcOut>(3, rp::Op::RpcOut);
    EXPECT_EQ(starts.size(), 2u) << "both bicycles' start signals, as they went out";
    EXPECT_EQ(room(1).players[1].present, 1);

    // A token no place is held for is a new player.
    EXPECT_NE(hello(4, "Cy", 0, 12345).player, boId);

    // Past the hold, a dropped place is given up.
    rooms.closed(3);
    clockMs += rp::HoldSlotMs + 1;
    rooms.tick();
    collect();
    EXPECT_EQ(room(1).players.size(), 1u);
}

TEST_F(Rooms, ARaceTimeTooEarlyOrTooLateIsRefusedOnce) {
    twoWithBicycles();
    start();
    sent.clear();
    clockMs += rp::GoAfterStartMs + 20'000; // 20 s after "Go!"
    struct Case {
        const char* what;
        std::int32_t timeMs;
    };
    const Case cases[] = {
        {"faster than the server's own clock allows", 21'000},
        {"slower than the line can explain", 15'000},
    };
    std::uint64_t rejected = 0;
    for (const Case& c : cases) {
        say(2, rp::Finish{c.timeMs}, {.roundTripMs = 50});
        EXPECT_EQ(refusals(2), std::vector{rp::Refusal::TimeRejected}) << c.what;
        EXPECT_EQ(rooms.stats().timesRejected, ++rejected) << c.what;
        // Said again, the same refused time is neither refused nor counted twice.
        say(2, rp::Finish{c.timeMs}, {.roundTripMs = 50});
        EXPECT_TRUE(refusals(2).empty()) << c.what;
        EXPECT_EQ(rooms.stats().timesRejected, rejected) << c.what;
    }
    say(2, rp::Finish{0}, {.roundTripMs = 50});
    EXPECT_EQ(refusals(2), std::vector{rp::Refusal::TimeRejected});
    say(2, rp::Finish{19'950}, {.roundTripMs = 50});
    EXPECT_TRUE(refusals(2).empty());
    EXPECT_EQ(room(2).players[1].score, -19'950);

    // A lossy line has room for resends: the same late time fits on it.
    say(1, rp::Finish{15'000}, {.roundTripMs = 50});
    EXPECT_EQ(refusals(1), std::vector{rp::Refusal::TimeRejected});
    say(1, rp::Finish{17'500}, {.roundTripMs = 200, .roundTripVarianceMs = 50, .lostPackets = true});
    EXPECT_TRUE(refusals(1).empty());

    // No finish counts before "Go!".
    say(1, rp::StartMatch{3});
    say(1, rp::Finish{1'000});
    EXPECT_EQ(refusals(1), std::vector{rp::Refusal::TimeRejected});
}

TEST_F(Rooms, TheRankingAtTheEndGivesTheServersPointsToEachAccount) {
    twoWithBicycles();
    start();
    clockMs += rp::GoAfterStartMs + 20'000;
    say(1, rp::Finish{19'900});
    say(2, rp::Finish{19'990});
    sent.clear();
    rooms.tick();
    collect();
    EXPECT_TRUE(told<rp::Result>(1, rp::Op::Result).empty()) << "the ranking waits for the others to come in";

    clockMs += rp::ResultDelayMs;
    rooms.tick();
    collect();
    auto ann = told<rp::Result>(1, rp::Op::Result);
    auto bo = told<rp::Result>(2, rp::Op::Result);
    ASSERT_EQ(ann.size(), 1u);
    ASSERT_EQ(bo.size(), 1u);
    EXPECT_EQ(ann[0].place, 1);
    EXPECT_EQ(bo[0].place, 2);
    EXPECT_GT(ann[0].points, bo[0].points);
    EXPECT_EQ(ann[0].rating, ann[0].points);
    EXPECT_EQ(rooms.rating(100), ann[0].points);
    EXPECT_EQ(rooms.rating(101), bo[0].points);

    // The next race adds to the rating; a rider alone in it earns nothing.
    say(1, rp::StartMatch{3});
    say(1, rp::Rpc{annView, std::string(rp::names::StartRace), 0});
    clockMs += rp::GoAfterStartMs + 20'000;
    say(1, rp::Finish{19'900});
    clockMs += rp::ResultDelayMs;
    rooms.tick();
    collect();
    auto alone = told<rp::Result>(1, rp::Op::Result);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].points, 0);
    EXPECT_EQ(rooms.rating(100), ann[0].points);
}

} // namespace
