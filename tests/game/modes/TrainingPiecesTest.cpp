// The training and daily-event pieces on fixture scenes: the road-piece leapfrog, the daily
// event's clock and the tutorial's hint, menu, overlay and pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Harness.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/stuntbuttonnewclosee.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/modes/dailyevent.hpp"
#include "game/modes/tarkastuspiste.hpp"
#include "game/modes/tutomenu.hpp"
#include "game/modes/tutotimer.hpp"
#include "game/modes/tutpicanim.hpp"

namespace {

using namespace engine;

// The component sits on the child marker, yet the position checked is its parent's, so the leap
// has to carry the whole piece. The limit is strict: with the piece at x 0, a bike at 200 leaves
// it alone and one at 200.1 sends it to 1199.
TEST(RoadLeapfrog, APieceLeapsAheadOnceTheBikeIsMoreThan200Past) {
    Harness h([](Scene& s) {
        s.createObject("mopo")->transform().setPosition({200, 0, 0});
        SceneObject* piece = s.createObject("piece");
        piece->transform().setPosition({0, 3, 7});
        s.createObject("marker", piece)->addComponent<game::tarkastuspiste>();
    });
    h.frames(30);
    EXPECT_EQ(h.find("piece")->transform().position(), (Vector3{0, 3, 7})) << "exactly 200 behind stays";
    h.find("mopo")->transform().setPosition({200.1f, 0, 0});
    h.frames(1);
    EXPECT_NEAR(h.find("piece")->transform().position().x, 1199, 1e-3f);
    EXPECT_EQ(h.find("piece")->transform().position().y, 3);
    // The piece is now about 999 ahead of the bike, so a distance taken without its sign would
    // make it leap again here.
    h.frames(5);
    EXPECT_NEAR(h.find("piece")->transform().position().x, 1199, 1e-3f) << "now ahead of the bike";
}

TEST(DailyEvent, ShowsOneVariantAndCrashesTheRiderWhenTheTimeFallsBelowOne) {
    Harness h([](Scene& s) {
        ui::canvas(s);
        // The caption and the rider are objects outside the event, so the pointers taken to them
        // below still hold once the event is gone.
        ui::text(s, "timeattacktext", s.find("Canvas"), {0, 0}, {300, 40}, "");
        SceneObject* player = s.createObject("Player");
        player->addComponent<game::BikeAnimation>();
        SceneObject* e = s.createObject("dailyevent");
        for (int i = 0; i < 4; ++i) s.createObject("variant" + std::to_string(i), e);
        e->addComponent<game::dailyevent>();
    });
    h.frames(1);
    // Good only while the event lives, so nothing may read it after the countdown loop.
    auto* event = h.component<game::dailyevent>("dailyevent");
    int shown = 0;
    for (int i = 0; i < 4; ++i) shown += h.find("variant" + std::to_string(i))->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(h.find("variant" + std::to_string(event->random))->activeSelf());
    auto* rider = h.component<game::BikeAnimation>("Player");
    auto* clock = h.component<Text>("timeattacktext");
    // 30 s less 0.02 a step: below 1 after 29 seconds.
    h.fixedSteps(1440);
    // 1440 steps take 28.8 s off the 30 and leave about 1.2, so the rider must still be up.
    EXPECT_EQ(rider->time, 0);
    EXPECT_EQ(clock->text.substr(clock->text.find(' ')), " S. time left");
    std::string last;
    // The caption is read before each single step, so `last` ends as the text shown just before
    // the event went. The cap of 1500 steps makes an event that never ends fail the checks below
    // instead of hanging the test.
    while (h.find("dailyevent") && h.time().fixedStepCount() < 1500) {
        last = clock->text;
        h.fixedSteps(1);
        h.frames(0);
    }
    EXPECT_EQ(rider->time, 1) << "the rider fell";
    EXPECT_EQ(last, "1 S. time left") << "the clock never shows 0";
    // 1450 steps bring 30 down to 1 and the next one goes below it; the margin of 3 leaves room
    // for rounding.
    EXPECT_NEAR(h.time().fixedStepCount(), 1452, 3);
}

TEST(DailyEvent, KillEndsItWithoutTheFall) {
    Harness h([](Scene& s) {
        s.createObject("Player")->addComponent<game::BikeAnimation>();
        s.createObject("dailyevent")->addComponent<game::dailyevent>();
    });
    h.frames(100);
    h.component<game::dailyevent>("dailyevent")->kill();
    // 1600 frames of 0.02 s are 32 s, longer than the whole countdown, so a fall still pending
    // after the kill would have happened by the last check.
    h.frames(1600);
    EXPECT_EQ(h.find("dailyevent"), nullptr);
    EXPECT_EQ(h.component<game::BikeAnimation>("Player")->time, 0);
}

TEST(Tutorial, TheHintGoesAfterTwelveSecondsTheOverlayStopsTimeAndTheMenuSlides) {
    Harness h([](Scene& s) {
        s.createObject("hint")->addComponent<game::tutotimer>();
        s.createObject("menu")->addComponent<game::tutomenu>();
        SceneObject* list = s.createObject("tricklist");
        for (int i = 0; i < 4; ++i) s.createObject("list" + std::to_string(i), list);
    });
    // 600 steps of 0.02 s are exactly 12 s, when the hint still stands; the step after removes it.
    h.fixedSteps(600);
    h.frames(0);
    EXPECT_NE(h.find("hint"), nullptr);
    h.fixedSteps(1);
    h.frames(0);
    EXPECT_EQ(h.find("hint"), nullptr);

    auto* menu = h.component<game::tutomenu>("menu");
    // Closing only moves the menu far off to the side, so the same object can be opened again.
    menu->suljemenu();
    EXPECT_EQ(h.find("menu")->transform().localPosition(), (Vector3{9999, -20, 0}));
    menu->avaamenu();
    EXPECT_EQ(h.find("menu")->transform().localPosition(), (Vector3{0, 0, 0}));
    menu->naytaendotemput();
    EXPECT_TRUE(h.find("list3")->activeSelf());
    EXPECT_FALSE(h.find("list2")->activeSelf());
    // Asked for second, so list2 has to come back after being hidden, not merely stay as it was.
    menu->naytawheelietemput();
    EXPECT_TRUE(h.find("list2")->activeSelf());
    EXPECT_FALSE(h.find("list3")->activeSelf());

    // Added only now, so the hint's steps above are counted before the overlay stops time.
    h.scene().createObject("overlay")->addComponent<game::stuntbuttonnewclosee>();
    h.frames(1);
    EXPECT_EQ(h.time().timeScale, 0.0f);
    h.component<game::stuntbuttonnewclosee>("overlay")->closemeee();
    h.frames(1);
    EXPECT_EQ(h.time().timeScale, 1.0f);
    EXPECT_EQ(h.find("overlay"), nullptr);
}

TEST(Tutorial, ThePictureAnimationShowsEachPictureInTurn) {
    Harness h([](Scene& s) {
        ui::canvas(s);
        SceneObject* c = s.find("Canvas");
        auto* shown = ui::image(s, "shown", c, {0, 0}, {10, 10});
        auto* anim = shown->object().addComponent<game::tutpicanim>();
        anim->kuva1 = ui::image(s, "a", c, {0, 0}, {10, 10}, Color::red());
        anim->kuva2 = ui::image(s, "b", c, {0, 0}, {10, 10}, Color::green());
        anim->kuva3 = ui::image(s, "c", c, {0, 0}, {10, 10}, Color::blue());
    });
    auto* shown = h.component<UiImage>("shown");
    struct Step {
        int count;
        Color c;
    };
    int at = 0;
    // Counts are totals since the start, on both sides of each change: red to 49, green from 50 to
    // 99, blue from 100 to 200, then red again at 201. Blue thus stays about twice as long as the
    // others.
    for (Step s : {Step{1, Color::red()},
                   {49, Color::red()},
                   {50, Color::green()},
                   {99, Color::green()},
                   {100, Color::blue()},
                   {199, Color::blue()},
                   {200, Color::blue()},
                   {201, Color::red()}}) {
        // Runs only the difference from the last total, for example 49 - 1 = 48 steps for the
        // second entry, so the totals must rise down the table.
        h.fixedSteps(s.count - at);
        at = s.count;
        EXPECT_EQ(shown->color, s.c) << s.count;
    }
}

} // namespace
