// The day turnover by the calendar, the gas refill, the social-page gift and the expert switch.
#include <gtest/gtest.h>

#include "engine/app/Runtime.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "game/garage/coinoffer.hpp"
#include "game/garage/dailybonus.hpp"
#include "game/garage/debugslider.hpp"

using namespace engine;

// Dates are passed as year, month and day in one number, so a later day is always a larger number.
// The steps share one store, and each depends on what the step before it left there.
TEST(DayTurnover, FirstStartNextDaySameDayAndAClockSetBack) {
    auto p = makeMemoryStore();
    // First garage start ever: today is stored and nothing turns over.
    EXPECT_FALSE(game::dayTurnover(*p, 20261202));
    // The day of the month is stored without a leading zero: 20261202 leaves "2".
    EXPECT_EQ(p->getString("lastday"), "2");
    EXPECT_EQ(p->getInt("howmanyday"), 0);

    // These three values are set to something other than zero so that the turnover can be seen to
    // clear them.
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
    EXPECT_FALSE(game::dayTurnover(*p, 20261203));
    EXPECT_EQ(p->getInt("howmanyday"), 1);

    // A month later on the same day number is a new day.
    EXPECT_TRUE(game::dayTurnover(*p, 20270103));
    EXPECT_EQ(p->getInt("howmanyday"), 2);
}

// A store that has lastday but no lastdate can compare just the day number: 2 against "2" is the
// same day, 3 is a new one. The turnover then writes the full date, which later calls can compare.
TEST(DayTurnover, AStoreWithOnlyTheDayOfTheMonthComparesThat) {
    auto p = makeMemoryStore();
    p->setString("lastday", "2");
    EXPECT_FALSE(game::dayTurnover(*p, 20261202));
    EXPECT_TRUE(game::dayTurnover(*p, 20261203));
    EXPECT_EQ(p->getInt("lastdate"), 20261203);
}

namespace {

// Runs one scene in a real runtime. The scene's loader captures this and calls build through it,
// so a Harness must stay where it was constructed.
struct Harness {
    std::unique_ptr<Runtime> rt;
    std::function<void(Scene&)> build;
    explicit Harness(std::function<void(Scene&)> b) : build(std::move(b)) {
        RuntimeOptions o;
        o.echoLog = false;
        rt = std::make_unique<Runtime>(std::move(o));
        rt->scenes().add(0, "garage", [this](Scene& s) { build(s); });
        // The scene is built inside the constructor, so pointers that a test's builder assigns are
        // set once the Harness exists; two frames then let the components start.
        rt->scenes().loadNow(0);
        rt->runFrames(2, 0.02);
    }
    Store& prefs() { return rt->prefs(); }
};

} // namespace

// The price is 10000 coins. One coin short changes neither the coins nor the tank, while the exact
// sum leaves 0 coins and sets howmany to 5.
TEST(GasRefill, ExactlyThePriceLeavesNothingAndAFullTank) {
    game::coinoffer* offer = nullptr;
    Harness h([&](Scene& s) { offer = s.createObject("coinoffers")->addComponent<game::coinoffer>(); });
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

TEST(SocialGift, PaysOnceWhenTheSettingsLinkOpensAndNothingWithoutIt) {
    game::facebutton* face = nullptr;
    Harness h([&](Scene& s) { face = s.createObject("facebutton")->addComponent<game::facebutton>(); });
    h.prefs().setInt("coins", 10);
    face->buyy();
    EXPECT_EQ(h.prefs().getInt("coins"), 10) << "no opener: nothing opened, nothing paid";

    Services services;
    // /bin/true stands in for the browser: it exits with success and opens nothing.
    LinkOpener opener(h.rt->log(), "/bin/true");
    services.links = &opener;
    services.settings.socialPage = "file:///etc/passwd";
    h.rt->context().services = &services;
    face->buyy();
    EXPECT_EQ(h.prefs().getInt("coins"), 10) << "only an http(s) address is opened";

    services.settings.socialPage = "https://example.org/social";
    face->buyy();
    // The gift is 50000 on top of the 10 coins already there.
    EXPECT_EQ(h.prefs().getInt("coins"), 50010);
    // Removal takes effect with the frame, so one has to run before the button is looked for.
    h.rt->runFrames(1, 0.02);
    EXPECT_EQ(h.rt->scene().findAny("facebutton"), nullptr) << "the button goes once it paid";
    // services and opener are declared after h and so are destroyed before it; clearing the
    // pointer keeps the runtime from holding a dangling one while it shuts down.
    h.rt->context().services = nullptr;
}

TEST(ExpertMode, BikeTwentyThreeLosesTheGearButtonOtherBikesKeepIt) {
    struct Case {
        int expert, mopo;
        bool kept;
    };
    // The gear button stays in just one of these cases, expert mode on with bike 5. Bikes 23, 25
    // and 0 lose it in expert mode, and with expert mode off bike 5 loses it too.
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
        // Both values are stored before the scene loads, so the component finds them when it
        // starts.
        o.store->setInt("expertmode", c.expert);
        o.store->setInt("mopo", c.mopo);
        Runtime rt(std::move(o));
        rt.scenes().add(0, "g", build);
        rt.scenes().loadNow(0);
        rt.runFrames(2, 0.02);
        EXPECT_EQ(rt.scene().findAny("gearbutton") != nullptr, c.kept) << c.expert << " " << c.mopo;
        // Whatever happens to the button, the toggle has to show the stored flag.
        EXPECT_EQ(rt.scene().findAny("Toggle")->getComponent<Toggle>()->isOn(), c.expert == 1);
    }
}

TEST(FrictionPanel, HiddenForPlayersAndEachSliderSetsBothWheels) {
    game::debugslider* stiff = nullptr;
    Harness h([&](Scene& s) {
        s.createObject("WheelFrontWheelCollider")->addComponent<WheelCollider>();
        s.createObject("WheelBackWheelCollider")->addComponent<WheelCollider>();
        SceneObject* panel = s.createObject("frictionpanel");
        panel->addComponent<game::developerpanel>();
        Canvas* c = ui::canvas(s);
        Slider* sl = ui::slider(s, "stiffness", &c->object(), {0, 0}, {100, 20}, 0, 2, 1.7f);
        stiff = sl->object().addComponent<game::debugslider>();
    });
    // findAny is used because the panel has switched itself inactive and still has to be found.
    EXPECT_EQ(h.rt->scene().findAny("frictionpanel")->activeSelf(), false);
    // The slider was built with the value 1.7, and this call writes it to both wheel colliders.
    stiff->saadanyt4();
    for (const char* w : {"WheelFrontWheelCollider", "WheelBackWheelCollider"}) {
        const WheelFrictionCurve& f = h.rt->scene().findAny(w)->getComponent<WheelCollider>()->sidewaysFriction;
        EXPECT_FLOAT_EQ(f.stiffness, 1.7f) << w;
        EXPECT_FLOAT_EQ(f.asymptoteSlip, 0.5f) << w;
    }
}
