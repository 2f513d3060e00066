// The ride's HUD and each window a ride shows over it (the pause window, the crash window, a
// mode's end card) with long everyday contents, at the window sizes players use and at 100 % and
// 200 % text: every text fits its box and the screen, and no text covers another in the same layer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/bike/BikeAnimation.hpp"
#include "game/garage/showoptions2.hpp"
#include "game/progress/EndScreen.hpp"
#include "tests/content/riding/RealRide.hpp"
#include "tests/play/ScreenCheck.hpp"

using namespace engine;
using riding::RealRide;
using screencheck::Ink;

namespace {

enum class Shown { Riding, Paused, Crashed, ModeEnd };

const char* nameOf(Shown s) {
    switch (s) {
    case Shown::Riding: return "riding";
    case Shown::Paused: return "paused";
    case Shown::Crashed: return "crashed";
    case Shown::ModeEnd: return "mode end";
    }
    return "?";
}

bool inWindow(const Ink& t, const SceneObject* menu) {
    return menu && t.object && (t.object == menu || t.object->transform().isChildOf(menu->transform()));
}

} // namespace

TEST(RideWindowsLayout, TextsFitTheirBoxesAndCoverNoneInTheirLayer) {
    for (float scale : {1.0f, 2.0f})
        for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {1920, 1080}})
            for (Shown shown : {Shown::Riding, Shown::Paused, Shown::Crashed, Shown::ModeEnd}) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " text " << scale * 100 << " % " << nameOf(shown));
                RealRide r(1, 0);
                r.rt.input().setScreenSize(w, h);
                r.rt.gui().setTextScale(scale);
                Scene& s = r.rt.scene();
                auto put = [&](const char* name, const char* text) {
                    SceneObject* o = s.find(name);
                    ASSERT_NE(o, nullptr) << name;
                    o->getComponent<Text>()->text = text;
                };
                put("speedtext", "188");
                put("coins", "2 147 483 647");
                put("tracktarget", "Target: Wheelie 9000m    8999/9000");
                put("tracktarget2", "Time left: 900");
                SceneObject* menu = s.find("gamemenu");
                ASSERT_NE(menu, nullptr);
                if (shown == Shown::Paused) {
                    SceneObject* pause = s.find("pausebutton");
                    ASSERT_NE(pause, nullptr);
                    pause->getComponent<game::showoptions2>()->showopti();
                } else if (shown == Shown::Crashed) {
                    SceneObject* rider = s.find("Player");
                    ASSERT_NE(rider, nullptr);
                    rider->getComponent<game::BikeAnimation>()->kaatuunytt();
                } else if (shown == Shown::ModeEnd) {
                    game::showEndScreen(s, "Drag race won",
                                        "Reaction 0.234 s\nRun 12.345 s   best 11.987 s\nCoins +2 147 483 647");
                }
                r.rt.runFrames(3, 0.02);

                std::vector<Ink> texts = screencheck::visibleTexts(s, w, h);
                ASSERT_GT(texts.size(), 5u);
                int inMenu = 0;
                for (const Ink& t : texts) {
                    inMenu += inWindow(t, menu);
                    EXPECT_LE(t.ink.width, t.box.width + 1) << t.name << " is wider than its box";
                    EXPECT_LE(t.ink.height, t.box.height + 1) << t.name << " is taller than its box";
                    EXPECT_GE(t.ink.x, 0) << t.name << " runs off the left edge";
                    EXPECT_LE(t.ink.x + t.ink.width, w) << t.name << " runs off the right edge";
                    EXPECT_GE(t.ink.y, 0) << t.name << " runs off the top";
                    EXPECT_LE(t.ink.y + t.ink.height, h) << t.name << " runs off the bottom";
                }
                if (shown != Shown::Riding) { EXPECT_GE(inMenu, 2) << "the window's texts are not on the screen"; }
                // The window is opaque: it covers the HUD on purpose, and the pause card or an end
                // card covers the crash title under it. Texts of one layer must not cover each other.
                const bool cardUp = shown == Shown::Paused || shown == Shown::ModeEnd;
                for (size_t i = 0; i < texts.size(); ++i)
                    for (size_t j = i + 1; j < texts.size(); ++j) {
                        const Ink &a = texts[i], &b = texts[j];
                        if (inWindow(a, menu) != inWindow(b, menu)) continue;
                        if (cardUp && (a.object == menu || b.object == menu)) continue;
                        EXPECT_FALSE(screencheck::overlap(a.ink, b.ink)) << a.name << " covers " << b.name;
                    }
            }
}
