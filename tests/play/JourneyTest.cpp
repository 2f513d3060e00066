// Journeys through the game as a player takes them: the real program in a window of its own X
// server, running on the wall clock, keys pressed by xdotool. Each asserts what the game's report
// line and the screen show at the end. Shots stay in the build folder as play_*.png for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/play/Journey.hpp"
#include "tests/play/ScreenCheck.hpp"

using play::Display;
using play::Game;
using screencheck::Box;

namespace {

Box boxFrom(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) return {};
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
}

// A box this big and inside the screen is where a bike can be seen at all.
bool plausible(const Box& b, const Display& d) {
    return b.w >= 20 && b.h >= 20 && b.w < d.width() && b.h < d.height() && b.x + b.w > 0 && b.x < d.width() &&
           b.y + b.h > 0 && b.y < d.height();
}

// Share of the bike's box unlike the road and sky around it: the drawn bike and rider cover
// about a third of their box; the box with one wheel or nothing in it stays below a tenth.
constexpr double kBikeDrawn = 0.15;

const nlohmann::json* textNamed(const nlohmann::json& report, const std::string& name) {
    if (!report.contains("texts_on_screen")) return nullptr;
    for (const nlohmann::json& t : report["texts_on_screen"])
        if (t.value("name", "") == name) return &t;
    return nullptr;
}

struct Journey : testing::Test {
    Display display{1280, 720};
    void SetUp() override {
        if (!display.ok()) GTEST_SKIP() << "no X server: " << display.error();
    }
};

} // namespace

// Throttle from the start of level 1: the bike gets going and is drawn where the report says it is.
TEST_F(Journey, ThrottleFromTheStart) {
    Game g(display, "ride", {"--level", "1", "--bike", "0", "--report"});
    ASSERT_TRUE(g.waitReady()) << g.errors();
    g.keyDown("Right");
    Game::sleep(3);
    engine::Image riding = g.shot("throttle-3s");
    EXPECT_EQ(g.stop(), 0);
    g.keyUp("Right");
    nlohmann::json r = g.report();
    ASSERT_TRUE(r.is_object()) << "no report line on SIGTERM\n" << g.errors();
    EXPECT_GT(r.value("max_speed", 0.0), 15.0);
    EXPECT_FALSE(r.value("crashed", true));
    Box bike = boxFrom(r["bike_box"]);
    ASSERT_TRUE(plausible(bike, display)) << r["bike_box"].dump();
    EXPECT_GT(screencheck::unlikeSurroundings(riding, bike), kBikeDrawn) << "the bike is not drawn in its box";
    EXPECT_GT(bike.w, bike.h) << "the bike is not seen side-on";
}

// R in the middle of a ride puts the bike back on its wheels; it rides on from there.
TEST_F(Journey, ResetThenRideOn) {
    Game g(display, "reset", {"--level", "1", "--bike", "0", "--report"});
    ASSERT_TRUE(g.waitReady()) << g.errors();
    g.hold("Right", 3);
    g.tap("r");
    Game::sleep(0.5);
    g.shot("after-reset");
    g.keyDown("Right");
    Game::sleep(3);
    engine::Image after = g.shot("throttle-after-reset");
    EXPECT_EQ(g.stop(), 0);
    g.keyUp("Right");
    nlohmann::json r = g.report();
    ASSERT_TRUE(r.is_object()) << "no report line on SIGTERM\n" << g.errors();
    EXPECT_FALSE(r.value("crashed", true));
    Box bike = boxFrom(r["bike_box"]);
    ASSERT_TRUE(plausible(bike, display)) << r["bike_box"].dump();
    EXPECT_GT(screencheck::unlikeSurroundings(after, bike), kBikeDrawn) << "the bike is not drawn after the reset";
    // Side-on, bike and rider make a box wider than tall; turned to face the camera, a tall one.
    EXPECT_GT(bike.w, bike.h) << "the bike is not side-on after the reset: " << r["bike_box"].dump();
    for (const char* field : {"resets", "final_speed", "final_pitch", "final_roll"})
        ASSERT_TRUE(r.contains(field)) << "the report has no " << field << ": " << r.dump().substr(0, 400);
    EXPECT_EQ(r["resets"].get<int>(), 1);
    EXPECT_GT(r["final_speed"].get<double>(), 15.0);
    EXPECT_LT(std::fabs(r["final_pitch"].get<double>()), 6.0);
    EXPECT_LT(std::fabs(r["final_roll"].get<double>()), 6.0);
}

// P pauses: the scene stands still with the bike and rider in it; Space rides on.
TEST_F(Journey, PauseShowsTheFrozenRideAndSpaceResumes) {
    Game g(display, "pause", {"--level", "1", "--bike", "0", "--report"});
    ASSERT_TRUE(g.waitReady()) << g.errors();
    g.keyDown("Right");
    Game::sleep(2.5);
    engine::Image riding = g.shot("riding");
    g.tap("p");
    g.keyUp("Right");
    Game::sleep(0.6);
    engine::Image paused = g.shot("paused");
    Game::sleep(1);
    engine::Image pausedLater = g.shot("paused-1s");
    g.tap("space");
    Game::sleep(1);
    engine::Image resumed = g.shot("resumed");
    Game::sleep(0.5);
    engine::Image resumedLater = g.shot("resumed-0.5s");
    // Paused again to end on: the report's bike box is then where the paused picture has it.
    g.tap("p");
    Game::sleep(0.6);
    engine::Image pausedAgain = g.shot("paused-again");
    EXPECT_EQ(g.stop(), 0);
    nlohmann::json r = g.report();
    ASSERT_TRUE(r.is_object()) << "no report line on SIGTERM\n" << g.errors();

    EXPECT_LT(screencheck::changedShare(paused, pausedLater, screencheck::whole(paused)), 0.005)
        << "the paused scene moves";
    EXPECT_GT(screencheck::changedShare(pausedLater, resumed, screencheck::whole(paused)), 0.05)
        << "Space did not take the pause away";
    EXPECT_GT(screencheck::changedShare(resumed, resumedLater, screencheck::whole(paused)), 0.02)
        << "the ride does not go on after Space";
    EXPECT_TRUE(r.value("paused", false)) << "P did not pause the second time";
    Box bike = boxFrom(r["bike_box"]);
    ASSERT_TRUE(plausible(bike, display)) << r["bike_box"].dump();
    const double whileRiding = screencheck::unlikeSurroundings(riding, bike);
    const double whilePaused = screencheck::unlikeSurroundings(pausedAgain, bike);
    EXPECT_GT(whileRiding, kBikeDrawn) << "the riding bike is not where the camera follows it";
    EXPECT_GT(whilePaused, kBikeDrawn) << "the paused ride does not show the bike (riding it showed " << whileRiding
                                       << " of its box, paused " << whilePaused << ")";
}

bool promptOnScreen(const nlohmann::json& report) {
    for (const nlohmann::json& t : report["texts_on_screen"])
        if (t.value("text", "").find("Quit?") != std::string::npos) return true;
    return false;
}

// Escape at home asks before the game ends: Escape on the prompt keeps the game, Enter ends it.
TEST_F(Journey, EscapeAtHomeAsksToQuit) {
    {
        Game g(display, "quit-asked", {"--report"});
        ASSERT_TRUE(g.waitReady()) << g.errors();
        g.shot("home");
        g.tap("Escape");
        Game::sleep(1);
        g.shot("escape");
        ASSERT_TRUE(g.running()) << "Escape at home ended the game without asking";
        EXPECT_EQ(g.stop(), 0);
        nlohmann::json r = g.report();
        ASSERT_TRUE(r.is_object()) << "no report line on SIGTERM\n" << g.errors();
        EXPECT_TRUE(promptOnScreen(r)) << "no \"Quit?\" on the screen after Escape: " << r["texts_on_screen"].dump();
    }
    {
        Game g(display, "quit-no", {"--report"});
        ASSERT_TRUE(g.waitReady()) << g.errors();
        g.tap("Escape");
        Game::sleep(1);
        g.tap("Escape");
        Game::sleep(1);
        g.shot("escape-twice");
        ASSERT_TRUE(g.running()) << "Escape ended the game";
        EXPECT_EQ(g.stop(), 0);
        nlohmann::json r = g.report();
        ASSERT_TRUE(r.is_object()) << "no report line on SIGTERM\n" << g.errors();
        EXPECT_FALSE(promptOnScreen(r)) << "Escape on the prompt left it up";
    }
    {
        Game g(display, "quit-yes", {});
        ASSERT_TRUE(g.waitReady()) << g.errors();
        g.tap("Escape");
        Game::sleep(1);
        ASSERT_TRUE(g.running()) << "Escape at home ended the game without asking";
        g.shot("asked");
        g.tap("Return");
        EXPECT_EQ(g.waitExit(15), 0) << "Enter on the prompt did not end the game";
    }
}

namespace {

struct ModeEnd {
    const char* mode;
    const char* plan;
    double seconds; // from the first frame to well after the end, on a loaded machine too
    bool byFall;    // the ride ends when the rider falls: the crash title may stand
};

// What ends each mode within a minute with its plan: the drag's finish line, the daily event's
// clock, a fall in the traffic or the chase, the bicycle's game over after a fall or a loop.
const ModeEnd kModeEnds[] = {
    {"drag", "drag", 38, false},        {"daily", "throttle", 38, false}, {"timechallenge", "timechallenge", 32, true},
    {"survival", "survival", 50, true}, {"bicycle", "pedal", 55, true},   {"bicycle2", "pedal", 50, true},
};

struct ModeJourney : Journey, testing::WithParamInterface<ModeEnd> {};

} // namespace

// Each mode ridden to its end by its plan: the end window names how the ride ended, in the mode's
// own words, with the ride's figures under it, drawn on its card.
TEST_P(ModeJourney, EndsOnItsOwnEndScreen) {
    const ModeEnd& m = GetParam();
    Game g(display, std::string("mode-") + m.mode, {"--mode", m.mode, "--autopilot", m.plan, "--report"});
    ASSERT_TRUE(g.waitReady()) << g.errors();
    Game::sleep(m.seconds);
    engine::Image end = g.shot("end");
    ASSERT_TRUE(g.running()) << "the game ended by itself\n" << g.errors();
    EXPECT_EQ(g.stop(), 0);
    nlohmann::json r = g.report();
    ASSERT_TRUE(r.is_object()) << "no report line on SIGTERM\n" << g.errors();
    // The figures as the player sees them: a text on the card with ink in its box.
    const nlohmann::json* figures = textNamed(r, "menuinfoa");
    EXPECT_TRUE(figures && !figures->value("text", "").empty())
        << "no figures on the screen: " << r["texts_on_screen"].dump();
    if (figures) {
        EXPECT_GT(screencheck::inkShare(end, boxFrom((*figures)["box"])), 0.01) << "the figures are not drawn";
    }
    ASSERT_TRUE(r.contains("end_title")) << "the report has no end_title: " << r.dump().substr(0, 300);
    const std::string title = r["end_title"].get<std::string>();
    EXPECT_NE(title, "") << "no end window after " << m.seconds << " s";
    if (!m.byFall) { EXPECT_NE(title, "You crashed") << m.mode << " did not end in a fall"; }
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeJourney, testing::ValuesIn(kModeEnds),
                         [](const testing::TestParamInfo<ModeEnd>& i) { return std::string(i.param.mode); });
