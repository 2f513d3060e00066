// Every change of several keys the game makes — a purchase, a sale, an unlock, a claim, a day's
// reward, a level's reward and a payout with its record — reaches the progress file whole or
// not at all. The disk is made to fail at each write of the change in turn; the file read back
// afterwards holds the change's keys as they were before it or as they are after it, never a mix.
#include <climits>
#include <functional>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/garage/dailybonus.hpp"
#include "game/progress/FirstRunSetup.hpp"
#include "game/services/achi.hpp"
#include "tests/content/garage/GarageFixture.hpp"
#include "tests/engine/store/TempDir.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using garagefixture::Garage;

namespace {

using Keys = std::map<std::string, std::string>;

std::string valueText(const engine::StoreEntry& e) {
    switch (e.kind) {
    case engine::ValueKind::Int: return "i" + std::to_string(e.i);
    case engine::ValueKind::Float: return "f" + std::to_string(e.f);
    case engine::ValueKind::String: return "s" + e.s;
    }
    return {};
}

Keys keysOf(const engine::Store& s) {
    Keys out;
    for (const engine::StoreEntry& e : s.entries()) out[e.key] = valueText(e);
    return out;
}

// The file as the next game would find it.
Keys onDisk(const std::string& file) {
    engine::Log log;
    log.setEcho(false);
    auto s = engine::openSqliteStore(file, log, nullptr, engine::StoreAccess::Snapshot);
    return s ? keysOf(*s) : Keys{};
}

struct Change {
    const char* name;
    std::function<void(engine::Store&)> progress; // what the profile holds before
    std::function<void(Garage&)> open;            // gets to the button, writing what it will
    std::function<void(Garage&)> act;             // the change itself
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

game::BikeControl* rideLevel(Garage& g, int level) {
    g.prefs().setInt("maa", level);
    g.prefs().setInt("mopo", 0);
    g.runtime->scenes().loadNow(1);
    g.frames(120); // past the ride's start-up waits
    return g.scene().findObjectOfType<game::BikeControl>();
}

const Change changes[] = {
    {"upgrade_purchase", [](engine::Store& s) { s.setInt("coins", 50000); },
     [](Garage& g) {
         g.click("customisebutton");
         g.click("openupgradesmenu");
     },
     [](Garage& g) { g.click("upgradeMotor/plus"); }},
    {"part_purchase", [](engine::Store& s) { s.setInt("coins", 50000); },
     [](Garage& g) {
         g.click("customisebutton");
         g.click("openpartsmenu");
         g.click("partcategory3");
         g.click("buyparts2");
     },
     [](Garage& g) { g.click("savepartsbutton"); }},
    {"bike_unlock", [](engine::Store& s) { s.setInt("coins", 15000); }, [](Garage& g) { g.showBike(1); },
     [](Garage& g) { g.click("selectglobalmopo"); }},
    {"bike_sale",
     [](engine::Store& s) {
         s.setInt("unlocked6", 1);
         s.setInt("mopo", 6);
         s.setInt("6parts12", 5);
         s.setInt("6partspaid125", 1);
         s.setInt("coins", 10);
     },
     [](Garage& g) {
         g.click("customisebutton");
         g.click("opensellmenu");
     },
     [](Garage& g) { g.click("sellnowbutton"); }},
    {"achievement_claim",
     [](engine::Store& s) {
         s.setInt("coins", 1000);
         s.setFloat("myrecord", 1500.0f);
     },
     [](Garage&) {},
     [](Garage& g) {
         auto* a = g.scene().createObject("achi1")->addComponent<game::achi>();
         a->achinumber = 1;
         a->take();
     }},
    {"day_reward",
     [](engine::Store& s) {
         s.setString("lastday", "2");
         s.setInt("lastdate", 20261202);
         s.setInt("testdrivedone", 1);
         s.setInt("doublecoinswatched", 1);
         s.setFloat("dailyrecord", 5.0f);
     },
     [](Garage&) {}, [](Garage& g) { game::dayTurnover(g.prefs(), 20991231); }},
    {"first_run_set_up", [](engine::Store&) {},
     [](Garage& g) {
         // As a profile whose set-up never ran: the garage's own start ran it already.
         g.prefs().deleteAll();
     },
     [](Garage& g) { game::runFirstRunSetup(g.prefs()); }},
    {"level_reward", [](engine::Store& s) { s.setInt("coins", 100); }, [](Garage& g) { ASSERT_TRUE(rideLevel(g, 1)); },
     [](Garage& g) { g.scene().findObjectOfType<game::BikeControl>()->voittiradan(); }},
    {"payout_with_record", [](engine::Store& s) { s.setInt("coins", 100); },
     [](Garage& g) { ASSERT_TRUE(rideLevel(g, 1)); },
     [](Garage& g) {
         game::BikeControl* b = g.scene().findObjectOfType<game::BikeControl>();
         // A wheelie of 3 m, longer than any before but short of the level's target, comes
         // down this step.
         writableStunts(*b).eturengasoliylhaal = 1;
         writableStunts(*b).mytime = 3;
         writableDrive(*b).Wheelie = 0;
         g.frames(1);
     }},
};

class StoreChange : public ::testing::TestWithParam<Change> {};

TEST_P(StoreChange, AFaultAtAnyWriteLeavesTheFileBeforeOrAfter) {
    const Change& c = GetParam();
    // One run without a fault: the keys the change touches, before and after.
    Keys before, after;
    {
        engine::testing::TempDir dir;
        engine::Log log;
        log.setEcho(false);
        auto store = engine::openSqliteStore(dir.file("progress.db"), log);
        c.progress(*store);
        Garage g(std::move(store));
        c.open(g);
        if (HasFatalFailure()) return;
        before = keysOf(g.prefs());
        c.act(g);
        after = keysOf(g.prefs());
    }
    std::vector<std::string> touched;
    for (auto& [k, v] : after)
        if (!before.count(k) || before[k] != v) touched.push_back(k);
    for (auto& [k, v] : before)
        if (!after.count(k)) touched.push_back(k);
    ASSERT_GE(touched.size(), 2u) << "not a change of several keys";

    int faulted = 0;
    for (int n = 1; n < 60; ++n) {
        engine::testing::TempDir dir;
        const std::string file = dir.file("progress.db");
        engine::Log log;
        log.setEcho(false);
        auto store = engine::openSqliteStore(file, log);
        c.progress(*store);
        bool fired = false;
        {
            Garage g(std::move(store));
            c.open(g);
            g.prefs().failWriteAt(n);
            c.act(g);
            fired = !g.prefs().writeError().empty();
            g.prefs().failWriteAt(0);
        }
        if (!fired) break;
        ++faulted;
        const Keys disk = onDisk(file);
        auto is = [&](const Keys& want) {
            for (const std::string& k : touched) {
                auto a = disk.find(k);
                auto b = want.find(k);
                if ((a == disk.end()) != (b == want.end()) || (a != disk.end() && a->second != b->second)) return false;
            }
            return true;
        };
        std::string seen;
        for (const std::string& k : touched) seen += " " + k + "=" + (disk.count(k) ? disk.at(k) : "-");
        EXPECT_TRUE(is(before) || is(after)) << c.name << ", failing write " << n << " left" << seen;
    }
    EXPECT_GT(faulted, 0) << "the change wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(Changes, StoreChange, ::testing::ValuesIn(changes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
