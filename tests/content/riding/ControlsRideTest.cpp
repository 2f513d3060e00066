// The player's bindings, HUD palette and touch buttons in the real ride: a throttle rebound in the store is
// the one the bike answers to, and the colour-blind-safe palette recolours and labels the bars.
#include <gtest/gtest.h>

#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeCamera.hpp"
#include "game/bike/HudPalette.hpp"
#include "tests/content/riding/RealRide.hpp"

using namespace engine;
using riding::RealRide;

namespace {

// The ride again on the same world, as a restart does, so the scene reads the store anew.
void restartRide(RealRide& r) {
    r.rt.scenes().loadNow(game::restart::sceneForLevel(r.rt.prefs().getInt("maa")));
    r.seconds(1.5f);
}

UiImage* speedFill(Scene& s) {
    SceneObject* bar = s.find("speedslider");
    Transform* area = bar ? bar->transform().getChild(1) : nullptr;
    Transform* fill = area ? area->getChild(0) : nullptr;
    return fill ? fill->object().getComponent<UiImage>() : nullptr;
}

} // namespace

TEST(ControlsRide, AThrottleReboundInTheStoreDrivesTheBikeAndTheOldKeyNoLonger) {
    RealRide r(1, 0);
    Bindings b;
    b.bindKey(Action::Throttle, Key::K);
    b.save(r.rt.prefs());
    r.rt.input().bindings.load(r.rt.prefs());
    restartRide(r);
    // The first tutorial names the keys the player has.
    auto hint = [&]() -> std::string {
        SceneObject* o = r.rt.scene().findAny("hint");
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "";
    };
    ASSERT_GE(r.until([&] { return !hint().empty(); }, 10), 0) << "no tutorial hint on level 1";
    EXPECT_NE(hint().find("Hold K for throttle"), std::string::npos) << hint();
    EXPECT_NE(hint().find("Hold Up or W to lift"), std::string::npos) << hint();

    r.hold(Key::Right);
    r.seconds(1.0f);
    EXPECT_EQ(r.bike().input.accelFwd, 0.0f) << "Right is no longer the throttle";
    EXPECT_LT(r.bike().drive().speed, 3.0f);
    r.hold(Key::Right, false);

    r.hold(Key::K);
    r.seconds(3.0f);
    EXPECT_EQ(r.bike().input.accelFwd, 1.0f);
    EXPECT_GT(r.bike().drive().speed, 20.0f);
    r.hold(Key::K, false);
    r.seconds(0.1f);
    EXPECT_EQ(r.bike().input.accelFwd, 0.0f);
}

TEST(ControlsRide, TheColourBlindPaletteRecoloursTheSpeedBarAndSaysLimit) {
    for (bool safe : {false, true}) {
        SCOPED_TRACE(safe ? "colour-blind safe" : "standard");
        RealRide r(1, 0);
        r.rt.prefs().setInt(game::kPaletteKey, safe ? 1 : 0);
        restartRide(r);
        const game::HudPalette& p = safe ? game::HudPalette::colourBlindSafe() : game::HudPalette::standard();
        UiImage* fill = speedFill(r.rt.scene());
        ASSERT_NE(fill, nullptr);
        Text* word = r.rt.scene().find("speedlimit")->getComponent<Text>();

        r.hold(Key::Right);
        r.seconds(0.5f);
        EXPECT_EQ(fill->color, p.ok);
        EXPECT_EQ(word->text, "");
        const float limit = r.bike().performance.maxspeed - 20;
        ASSERT_GE(r.until([&] { return r.bike().drive().speed > limit + 1; }, 60), 0) << "never reached " << limit;
        r.seconds(0.04f);
        EXPECT_EQ(fill->color, p.limit);
        EXPECT_EQ(word->text, safe ? "LIMIT" : "");
    }
    EXPECT_FALSE(game::HudPalette::standard().ok == game::HudPalette::colourBlindSafe().ok);
    EXPECT_FALSE(game::HudPalette::standard().limit == game::HudPalette::colourBlindSafe().limit);
}

// Ridden by keys the touch buttons are away, yet the layout key still cycles their layouts and
// the reset key still resets; the first click brings them in, in the layout the key chose.
TEST(ControlsRide, KeysWorkTheButtonsThatAreAwayAndAClickBringsThemIn) {
    RealRide r(1, 0);
    Scene& s = r.rt.scene();
    auto onScreen = [&](const char* name) {
        r.rt.frame(0.02);
        const Rect& b = s.find(name)->getComponent<UiRect>()->screenRect();
        return b.x >= 0 && b.x + b.width <= 1280 && b.y >= 0 && b.y + b.height <= 720;
    };
    EXPECT_FALSE(onScreen("Accel"));
    EXPECT_FALSE(onScreen("resetbike"));
    EXPECT_NE(s.find("controlhints2")->getComponent<Text>()->text.find("R reset"), std::string::npos);

    r.hold(Key::L);
    r.rt.frame(0.02);
    r.hold(Key::L, false);
    r.seconds(0.1f);
    EXPECT_EQ(r.rt.prefs().getInt("layout"), 1);
    r.hold(Key::R);
    r.rt.frame(0.02);
    r.hold(Key::R, false);
    r.rt.frame(0.02);
    EXPECT_GT(s.find("Main Camera")->getComponent<game::BikeCamera>()->restTime, 0) << "the reset was taken";

    r.rt.input().pointerDown(0, {640, 250});
    r.rt.frame(0.02);
    r.rt.input().pointerUp(0, {640, 250});
    EXPECT_TRUE(onScreen("Accel"));
    EXPECT_TRUE(onScreen("resetbike"));
    EXPECT_EQ(s.find("controlhints2")->getComponent<Text>()->text, "");
    // Layout 1 puts the throttle on the left spot.
    EXPECT_LT(s.find("Accel")->getComponent<UiRect>()->screenRect().x, 640);
}
