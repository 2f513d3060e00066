// The ride's texts with their longest everyday contents, at the window sizes players use: each
// fits its box without wrapping out of it, stays on the screen, and covers no other text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.hpp"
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
            put("speedtext", "1389");
            put("coins", "2 147 483 647");
            put("current wheelie", "Too much speed to wheelie");
            put("wheeliehint", "Ease off the throttle to lift the front");
            put("timetogold3", "10X");
            put("tracktarget", "Target: Wheelie 9000m    8999/9000");
            put("tracktarget2", "Time left: 900");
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
            // Two texts are covered on purpose by an opaque card: the crash title by the level
            // result, and the tutorial's hint by whichever menu ends the ride.
            auto covered = [](const Ink& t) { return t.name == "gamemenu" || t.name == "hint"; };
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    if (covered(texts[i]) || covered(texts[j])) continue;
                    EXPECT_FALSE(overlap(texts[i].ink, texts[j].ink)) << texts[i].name << " covers " << texts[j].name;
                }
        }
}
