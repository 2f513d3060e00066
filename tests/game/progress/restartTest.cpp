/*
 * Drives the restart and gamemenu components by message and by direct call, then checks the scene
 * they load and the values they leave in the preferences. Each table case builds its own harness,
 * so stored values and the active scene cannot carry over to the next. The store is filled before
 * the message is sent, and a frame has to run before a new active scene can be observed.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "game/progress/restart.hpp"

using namespace engine;
using game::gamemenu;
using game::restart;

namespace {

struct Menus {
    Harness h{[](Scene& s) {
        s.createObject("restart")->addComponent<restart>();
        s.createObject("gamemenu")->addComponent<gamemenu>();
        s.createObject("menu");
    }};
    Menus() {
        for (int i = 1; i <= 5; ++i) h.runtime.scenes().add(i, "ride" + std::to_string(i), {});
        h.runtime.scenes().add(0, "garage", {});
    }
};

} // namespace

TEST(restart, SceneByLevelAndTimeScaleBack) {
    // The last three rows are levels without a scene of their own: 57, 0 and 1000 all fall back to
    // scene 1.
    struct Case {
        int maa, scene;
    } cases[] = {{2, 2}, {1, 3}, {3, 4}, {57, 1}, {0, 1}, {1000, 1}};
    for (auto& c : cases) {
        EXPECT_EQ(restart::sceneForLevel(c.maa), c.scene) << c.maa;
        Menus m;
        m.h.prefs().setInt("maa", c.maa);
        // Time is stopped first, so a scale of 1 afterwards can only come from the restart2
        // message.
        m.h.time().timeScale = 0;
        m.h.find("restart")->sendMessage("restart2");
        EXPECT_FLOAT_EQ(m.h.time().timeScale, 1.0f);
        m.h.frames(1);
        EXPECT_EQ(m.h.runtime.scenes().activeIndex(), c.scene);
    }
}

TEST(gamemenu, GearSwitchAndGarage) {
    struct Case {
        int maa, scene;
    } cases[] = {{1, 1}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, -1}};
    for (auto& c : cases) {
        EXPECT_EQ(gamemenu::sceneForGearChange(c.maa), c.scene) << c.maa;
        Menus m;
        m.h.prefs().setInt("maa", c.maa);
        m.h.find("gamemenu")->sendMessage("changegears");
        EXPECT_EQ(m.h.prefs().getInt("gears"), 1);
        m.h.frames(1);
        // With no scene to load, the starting objects must survive the frame, so finding gamemenu
        // again shows that nothing was loaded.
        if (c.scene < 0) EXPECT_NE(m.h.find("gamemenu"), nullptr) << "no scene for maa 13, the store still changes";
        else EXPECT_EQ(m.h.runtime.scenes().activeIndex(), c.scene);
    }
    Menus m;
    m.h.component<gamemenu>("gamemenu")->isnewplayer = 1;
    // A non-zero value makes the reset to 0 by togaragee visible.
    m.h.prefs().setInt("mopo", 7);
    m.h.find("gamemenu")->sendMessage("togaragee");
    m.h.frames(1);
    EXPECT_EQ(m.h.runtime.scenes().activeIndex(), 0);
    EXPECT_EQ(m.h.prefs().getInt("mopo"), 0);
}

TEST(restart, GasCounterAndMenu) {
    Menus m;
    auto* r = m.h.component<restart>("restart");
    r->plusone();
    r->plusone();
    EXPECT_EQ(m.h.prefs().getInt("howmany"), 2);
    // The refill depends on isold: it lifts the count from 2 to 10 here, and sets 5 once isold has
    // been called.
    r->fill5();
    EXPECT_EQ(r->howmany, 10);
    r->isold();
    r->fill5();
    EXPECT_EQ(r->howmany, 5) << "after isold a refill gives 5";
    r->minusone();
    EXPECT_EQ(m.h.prefs().getInt("howmany"), 5);
    r->showmenu();
    EXPECT_EQ(m.h.find("menu")->transform().localPosition(), (Vector3{0, 0, 0}));
    r->closemenua();
    EXPECT_EQ(m.h.find("menu")->transform().localPosition().x, 9990.0f);
    r->removeall();
    EXPECT_FALSE(m.h.prefs().hasKey("howmany"));
}
