// The ride's texts with their longest everyday contents, at the window sizes players use: each
// fits its box without wrapping out of it, stays on the screen, and covers no other text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/content/riding/RealRide.hpp"
#include "tests/play/ScreenCheck.hpp"

using namespace engine;
using riding::RealRide;

using screencheck::Ink;
using screencheck::overlap;

TEST(HudLayout, LongestTextsFitAndNoneCoversAnother) {
    // At the player's text sizes too: 200 % grows each text as far as its box allows.
    for (float scale : {1.0f, 2.0f})
        for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {1920, 1080}}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " text " << scale * 100 << " %");
            RealRide r(1, 0);
            r.rt.input().setScreenSize(w, h);
            r.rt.gui().setTextScale(scale);
            Scene& s = r.rt.scene();
            auto put = [&](const char* name, const char* text) {
                SceneObject* o = s.find(name);
                ASSERT_NE(o, nullptr) << name;
                o->getComponent<Text>()->text = text;
            };
            // A level won at a four-digit speed, with the wheelie line, the floating coins and the
            // record marker all up at once.
            r.bike().voittiradan();
            // Held as they are put: the bike would clear its hint in the next step.
            r.bike().setEnabled(false);
            put("speedtext", "1389");
            put("coins", "2 147 483 647");
            put("current wheelie", "Too much speed to wheelie");
            put("wheeliehint", "Ease off the throttle to lift the front");
            put("timetogold3", "10X");
            put("tracktarget", "Target: Wheelie 9000m    8999/9000");
            put("tracktarget2", "Time left: 900");
            // The most a mode writes on the end card.
            put("menuinfoa",
                "Distance: 12 345 m\nBest: 23 456 m\nTime: 12:34.5\n+ 1 234 coins\n+ 567 exp\nNew record!");
            if (SceneObject* spawn = s.find("bikespawn")) {
                spawn->sendMessage("spawncoins");
                spawn->sendMessage("spawnennatyswheelie");
            }
            r.rt.frame(0.02);

            std::vector<Ink> texts = screencheck::visibleTexts(s, w, h);
            ASSERT_GT(texts.size(), 10u);
            if (scale > 1) {
                int grown = 0;
                for (Text* t : s.findAll<Text>())
                    if (!t->text.empty() && t->shownFontSize() >= t->fontSize * 1.5f) ++grown;
                EXPECT_GE(grown, 5) << "the larger text size reaches the HUD";
            }
            for (const Ink& t : texts) {
                EXPECT_LE(t.ink.width, t.box.width + 1) << t.name << " is wider than its box";
                EXPECT_LE(t.ink.height, t.box.height + 1) << t.name << " is taller than its box";
                EXPECT_GE(t.ink.x, 0) << t.name << " runs off the left edge";
                EXPECT_LE(t.ink.x + t.ink.width, w) << t.name << " runs off the right edge";
                EXPECT_GE(t.ink.y, 0) << t.name;
                EXPECT_LE(t.ink.y + t.ink.height, h) << t.name;
            }
            // The crash title is covered on purpose by the level result's opaque card.
            auto covered = [](const Ink& t) { return t.name == "gamemenu"; };
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    if (covered(texts[i]) || covered(texts[j])) continue;
                    EXPECT_FALSE(overlap(texts[i].ink, texts[j].ink)) << texts[i].name << " covers " << texts[j].name;
                }
            // Nothing of the ride is cut by the end window, and the record marker keeps clear of
            // the rider's helmet.
            SceneObject* menu = s.find("gamemenu");
            const Rect window = menu->getComponent<UiRect>()->screenRect();
            for (const Ink& t : texts) {
                Transform* parent = s.findAny(t.name)->transform().parent();
                // The touch controls' labels go under the window with their buttons.
                if (parent && parent->object().getComponent<Button>()) continue;
                bool inWindow = t.name == "gamemenu";
                for (Transform* p = parent; p && !inWindow; p = p->parent()) inWindow = &p->object() == menu;
                if (!inWindow) { EXPECT_FALSE(overlap(t.ink, window)) << t.name << " is cut by the end window"; }
            }
            SceneObject* helmet = s.findAny("helmet");
            ASSERT_NE(helmet, nullptr);
            const Vector3 at =
                s.find("Main Camera")->getComponent<Camera>()->worldToScreenPoint(helmet->transform().position(), w, h);
            int markers = 0;
            for (const Ink& t : texts) {
                if (t.name.rfind("coinprefab2", 0) != 0) continue;
                ++markers;
                const float m = 0.04f * h; // the helmet's own size around its centre
                EXPECT_FALSE(overlap(t.ink, {at.x - m, at.y - m, 2 * m, 2 * m})) << "\"New record!\" over the helmet";
            }
            EXPECT_EQ(markers, 1);
        }
}

// The pause menu opens over the ride without covering the tutorial card's words: the card steps
// aside while the menu is up and comes back with the ride.
TEST(HudLayout, ThePauseMenuAndTheTutorialCardNeverShareTheScreen) {
    RealRide r(1, 0);
    Scene& s = r.rt.scene();
    auto hintShown = [&] {
        for (const Ink& t : screencheck::visibleTexts(s, 1280, 720))
            if (t.name == "hint") return true;
        return false;
    };
    r.rt.frame(0.02);
    ASSERT_TRUE(hintShown()) << "level 1 opens with its tutorial";
    r.hold(Key::P);
    r.rt.frame(0.02);
    r.hold(Key::P, false);
    r.rt.frame(0.02);
    ASSERT_EQ(r.rt.time().timeScale, 0.0f);
    EXPECT_FALSE(hintShown());
    r.hold(Key::Space);
    r.rt.frame(0.02);
    r.hold(Key::Space, false);
    r.rt.frame(0.02);
    ASSERT_EQ(r.rt.time().timeScale, 1.0f);
    EXPECT_TRUE(hintShown());
}

// The bike and the road ahead at its height stay clear of the HUD: riding on, lifting a high
// wheelie and with the touch buttons pinned on, in each of their four layouts, as well as away.
TEST(HudLayout, NothingOfTheHudCoversTheBike) {
    for (auto [mode, layout] : {std::pair{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}})
        for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {1920, 1080}}) {
            SCOPED_TRACE(testing::Message()
                         << w << "x" << h << " touch buttons " << (mode ? "on" : "auto") << " layout " << layout);
            RealRide r(1, 0, 1.5f, {}, [mode, layout](Store& p) {
                p.setInt("touchbuttons", mode);
                p.setInt("layout", layout);
            });
            r.rt.input().setScreenSize(w, h);
            Scene& s = r.rt.scene();
            Camera* cam = s.find("Main Camera")->getComponent<Camera>();
            int checked = 0;
            auto check = [&] {
                r.rt.frame(0.02);
                SceneObject* bike = s.find("mopo");
                ASSERT_NE(bike, nullptr);
                screencheck::Box b = screencheck::screenBoxOf(*bike, *cam, w, h);
                ASSERT_GT(b.w * b.h, 0) << "the bike is in view";
                // The bike, and the road half a bike's length ahead of it at its height.
                const Rect bikeBox{static_cast<float>(b.x), static_cast<float>(b.y), b.w * 1.5f,
                                   static_cast<float>(b.h)};
                for (const Ink& e : screencheck::visibleHud(s, w, h)) {
                    // The floating coin and record texts rise from the rider on purpose, for a moment.
                    if (e.name.rfind("coinprefab", 0) == 0) continue;
                    EXPECT_FALSE(overlap(e.ink, bikeBox))
                        << e.name << " at " << e.ink.x << "," << e.ink.y << " " << e.ink.width << "x" << e.ink.height
                        << " covers the bike at " << b.x << "," << b.y << " " << b.w << "x" << b.h;
                }
                ++checked;
            };
            check();
            r.hold(Key::Right);
            r.seconds(2);
            check();
            r.hold(Key::Up);
            for (int i = 0; i < 4; ++i) {
                r.seconds(0.5f);
                check();
            }
            r.hold(Key::Up, false);
            r.hold(Key::Right, false);
            EXPECT_EQ(checked, 6);
        }
}
