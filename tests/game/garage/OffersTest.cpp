// The day turnover by the calendar, the gas refill, the social-page gift and the expert switch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "engine/app/Runtime.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/garage/coinoffer.hpp"
#include "game/garage/dailybonus.hpp"
#include "game/garage/debugslider.hpp"
#include "tests/engine/store/TempDir.hpp"

using namespace engine;

TEST(DayTurnover, FirstStartNextDaySameDayAndAClockSetBack) {
    auto p = makeMemoryStore();
    // First garage start ever: today is stored and nothing turns over.
    EXPECT_FALSE(game::dayTurnover(*p, 20261202));
    // The day of the month as plain text, without a leading zero: 20261202 gives "2".
    EXPECT_EQ(p->getString("lastday"), "2");
    EXPECT_EQ(p->getInt("howmanyday"), 0);

    // Leftovers of the day before, which the turnover has to clear along with raising howmanyday.
    p->setFloat("dailyrecord", 55.0f);
    p->setInt("doublecoinswatched", 1);
    p->setInt("testdrivedone", 1);
    EXPECT_TRUE(game::dayTurnover(*p, 20261203));
    EXPECT_EQ(p->getInt("howmanyday"), 1);
    EXPECT_EQ(p->getString("lastday"), "3");
    EXPECT_FLOAT_EQ(p->getFloat("dailyrecord"), 0.0f);
    EXPECT_EQ(p->getInt("doublecoinswatched"), 0);
    EXPECT_EQ(p->getInt("testdrivedone"), 0);

    // The same day again changes nothing.
    p->setInt("testdrivedone", 1);
    EXPECT_FALSE(game::dayTurnover(*p, 20261203));
    EXPECT_EQ(p->getInt("howmanyday"), 1);
    EXPECT_EQ(p->getInt("testdrivedone"), 1);

    // A clock set back a day pays nothing, and neither does coming forward to the day paid.
    EXPECT_FALSE(game::dayTurnover(*p, 20261202));
    // This holds only if the earlier date above did not replace the stored one; otherwise 20261203
    // would look new and be paid twice.
    EXPECT_FALSE(game::dayTurnover(*p, 20261203));
    EXPECT_EQ(p->getInt("howmanyday"), 1);

    // A month later on the same day number is a new day.
    EXPECT_TRUE(game::dayTurnover(*p, 20270103));
    // howmanyday counts turnovers, not days gone by: a month's gap adds 1.
    EXPECT_EQ(p->getInt("howmanyday"), 2);
}

// Without a lastdate, the day in lastday is all there is to compare. The turnover then writes the
// full date, so later calls can tell months apart.
TEST(DayTurnover, AStoreWithOnlyTheDayOfTheMonthComparesThat) {
    auto p = makeMemoryStore();
    p->setString("lastday", "2");
    EXPECT_FALSE(game::dayTurnover(*p, 20261202));
    EXPECT_TRUE(game::dayTurnover(*p, 20261203));
    EXPECT_EQ(p->getInt("lastdate"), 20261203);
}

namespace {

// A runtime with one scene, made by the function the test passes in. The scene list keeps a lambda
// that captures this object, so a Harness must stay at its address while its runtime lives.
struct Harness {
    std::unique_ptr<Runtime> rt;
    std::function<void(Scene&)> build;
    explicit Harness(std::function<void(Scene&)> b) : build(std::move(b)) {
        RuntimeOptions o;
        o.echoLog = false;
        rt = std::make_unique<Runtime>(std::move(o));
        rt->scenes().add(0, "garage", [this](Scene& s) { build(s); });
        // Builds the scene before returning, so pointers that a test's build function stores are
        // set once the constructor is done. The two frames after it let the behaviours start.
        rt->scenes().loadNow(0);
        rt->runFrames(2, 0.02);
    }
    Store& prefs() { return rt->prefs(); }
};

} // namespace

TEST(GasRefill, ExactlyThePriceLeavesNothingAndAFullTank) {
    game::coinoffer* offer = nullptr;
    Harness h([&](Scene& s) { offer = s.createObject("coinoffers")->addComponent<game::coinoffer>(); });
    // One coin short of the price of 10000: neither the coins nor the tank may change.
    h.prefs().setInt("coins", 9999);
    h.prefs().setInt("howmany", 1);
    offer->buygas();
    EXPECT_EQ(h.prefs().getInt("coins"), 9999);
    EXPECT_EQ(h.prefs().getInt("howmany"), 1);
    h.prefs().setInt("coins", 10000);
    offer->buygas();
    EXPECT_EQ(h.prefs().getInt("coins"), 0);
    EXPECT_EQ(h.prefs().getInt("howmany"), 5);
}

namespace {

// The garage's settings with the gift button and the link panel as the content builds them,
// and a stand-in for xdg-open that keeps the addresses it was given.
struct GiftGarage {
    // The order of these members matters: the paths need dir, and opener needs log and program. h
    // comes last, so the runtime is destroyed while the services it points to still exist.
    engine::testing::TempDir dir;
    std::string opened = dir.file("opened.txt");
    std::string program = dir.file("fake-open");
    Log log;
    LinkOpener opener{log, program};
    Services services;
    std::unique_ptr<Harness> h;

    explicit GiftGarage(const std::string& homepage) {
        // Appends each argument on a line of its own, so a second opening or a split address would
        // show up as an extra line.
        engine::testing::writeAll(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened + "'\n");
        ::chmod(program.c_str(), 0755);
        log.setEcho(false);
        services.links = &opener;
        // The settings have to be filled before the scene is built, because the button and the
        // panel hide or show themselves by them as they start.
        linksUnder(services.settings, homepage);
        h = std::make_unique<Harness>([this](Scene& s) {
            s.context().services = &services;
            s.createObject("facebutton")->addComponent<game::facebutton>();
            s.createObject("linkpanel")->addComponent<game::offer2>();
        });
        // Not zero, so the tests can tell coins added from coins overwritten.
        h->prefs().setInt("coins", 10);
    }
    // The context holds a bare pointer to a member of this object, so it is cleared before the
    // members go.
    ~GiftGarage() { h->rt->context().services = nullptr; }
    // Also finds the button while it is hidden, and gives null once it has been removed.
    SceneObject* button() { return h->rt->scene().findAny("facebutton"); }
    // Presses as a player would, twice in one frame; the button goes at the frame's end.
    void pressTwice() {
        // Looked up again for each press, since the object may be gone by then.
        for (int i = 0; i < 2; ++i)
            if (SceneObject* b = button()) b->sendMessage("buyy");
        h->rt->runFrames(1, 0.02);
    }
    std::string linksOpened() {
        // The opener's program runs as a process of its own and may write late, so this waits up
        // to 500 * 10 ms = 5 s for its file.
        for (int i = 0; i < 500 && !std::filesystem::exists(opened); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return engine::testing::readAll(opened);
    }
};

} // namespace

TEST(SocialGift, WithoutAPageTheButtonsHideAndNothingIsPaid) {
    // Among the refused pages are a reserved example host, a file scheme and a space in the host
    // name.
    for (const char* page : {"", "https://wheelie.example.org", "file:///etc/passwd", "https://a b"}) {
        GiftGarage g(page);
        ASSERT_NE(g.button(), nullptr);
        EXPECT_FALSE(g.button()->activeSelf()) << page;
        EXPECT_FALSE(g.h->rt->scene().findAny("linkpanel")->activeSelf()) << page;
        // Hiding is not the only guard: a message sent to the hidden button must not pay or open
        // anything either.
        g.pressTwice();
        EXPECT_EQ(g.h->prefs().getInt("coins"), 10) << page;
        EXPECT_FALSE(std::filesystem::exists(g.opened)) << page;
    }
}

TEST(SocialGift, APageOpensItsSocialPathAndPaysOnceSaturating) {
    GiftGarage g("https://wheelie.games/");
    ASSERT_TRUE(g.button()->activeSelf());
    EXPECT_TRUE(g.h->rt->scene().findAny("linkpanel")->activeSelf());
    g.pressTwice();
    // 10 + 50000, paid once for the two presses.
    EXPECT_EQ(g.h->prefs().getInt("coins"), 50010);
    EXPECT_EQ(g.button(), nullptr) << "the button goes once it paid";
    // The page was given with a slash at its end, and the path still follows a single one.
    EXPECT_EQ(g.linksOpened(), "https://wheelie.games/social\n");

    GiftGarage rich("https://wheelie.games");
    // 50000 more would pass INT_MAX, so the sum has to stop there.
    rich.h->prefs().setInt("coins", INT_MAX - 100);
    rich.pressTwice();
    EXPECT_EQ(rich.h->prefs().getInt("coins"), INT_MAX);
}

TEST(SocialGift, NoOpenerOrAnOpenerThatCannotStartPaysNothing) {
    GiftGarage g("https://wheelie.games");
    // Taken away after the start, so the button is showing and the press itself has to notice that
    // there is no opener.
    g.services.links = nullptr;
    g.pressTwice();
    EXPECT_EQ(g.h->prefs().getInt("coins"), 10);
    LinkOpener broken(g.h->rt->log(), g.dir.file("no-such-opener"));
    g.services.links = &broken;
    g.pressTwice();
    EXPECT_EQ(g.h->prefs().getInt("coins"), 10);
    // Nothing was paid, so the button stays and can be pressed again.
    EXPECT_NE(g.button(), nullptr);
}

TEST(ExpertMode, BikeTwentyThreeLosesTheGearButtonOtherBikesKeepIt) {
    struct Case {
        int expert, mopo;
        bool kept;
    };
    // With the mode on, bike 5 keeps the gear button while 0, 23 and 25 lose it; with the mode
    // off, 5 loses it too.
    for (Case c : {Case{1, 23, false}, Case{1, 25, false}, Case{1, 0, false}, Case{1, 5, true}, Case{0, 5, false}}) {
        auto build = [](Scene& s) {
            Canvas* canvas = ui::canvas(s);
            ui::toggle(s, "Toggle", &canvas->object(), {0, 0}, {100, 30});
            s.createObject("gearbutton");
            s.createObject("expert")->addComponent<game::expertmodee>();
        };
        RuntimeOptions o;
        o.echoLog = false;
        o.store = makeMemoryStore();
        o.store->setInt("expertmode", c.expert);
        o.store->setInt("mopo", c.mopo);
        Runtime rt(std::move(o));
        rt.scenes().add(0, "g", build);
        rt.scenes().loadNow(0);
        rt.runFrames(2, 0.02);
        EXPECT_EQ(rt.scene().findAny("gearbutton") != nullptr, c.kept) << c.expert << " " << c.mopo;
        // The toggle shows the stored mode whatever the bike is.
        EXPECT_EQ(rt.scene().findAny("Toggle")->getComponent<Toggle>()->isOn(), c.expert == 1);
    }
}

TEST(FrictionPanel, HiddenForPlayersAndEachSliderSetsBothWheels) {
    game::debugslider* stiff = nullptr;
    Harness h([&](Scene& s) {
        // These names have to match the ones the slider's code looks up, or it finds no wheels to
        // set.
        s.createObject("WheelFrontWheelCollider")->addComponent<WheelCollider>();
        s.createObject("WheelBackWheelCollider")->addComponent<WheelCollider>();
        SceneObject* panel = s.createObject("frictionpanel");
        panel->addComponent<game::DeveloperPanel>();
        Canvas* c = ui::canvas(s);
        Slider* sl = ui::slider(s, "stiffness", &c->object(), {0, 0}, {100, 20}, 0, 2, 1.7f);
        stiff = sl->object().addComponent<game::debugslider>();
    });
    EXPECT_EQ(h.rt->scene().findAny("frictionpanel")->activeSelf(), false);
    // Called directly, as the slider sits on the canvas and not under the hidden panel. It copies
    // the slider's 1.7 to the sideways stiffness of both wheels.
    stiff->saadanyt4();
    for (const char* w : {"WheelFrontWheelCollider", "WheelBackWheelCollider"}) {
        const WheelFrictionCurve& f = h.rt->scene().findAny(w)->getComponent<WheelCollider>()->sidewaysFriction;
        EXPECT_FLOAT_EQ(f.stiffness, 1.7f) << w;
        EXPECT_FLOAT_EQ(f.asymptoteSlip, 0.5f) << w;
    }
}
