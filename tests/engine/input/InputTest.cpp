/*
 * Feeds keys, sticks, touches, text and scrolling into an Input by hand and checks what a game
 * would read from it. Setters record the events, advance moves the eased values on by a time step,
 * and beginFrame then clears what belongs to one frame, so the order of these calls decides what
 * each check sees. Tilt is read as acceleration along x and reaches 0.6 either way, while the
 * named axes reach 1. One test goes through Harness to show that the runtime makes the same steps.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/input/Input.hpp"

using namespace engine;

namespace {

// One frame as the runtime runs it: the eased values move on, then the frame's edges are gone.
void frame(Input& in, float dt) {
    in.advance(dt);
    in.beginFrame();
}

// Frames of 0.05 s for `seconds`.
void run(Input& in, float seconds) {
    // The cast cuts off decimals, so the added half rounds to the nearest count; otherwise a
    // quotient a hair under 4 for 0.2 s would lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) frame(in, 0.05f);
}

} // namespace

// The name also becomes part of the test's name, so it must be unique and hold only characters
// gtest allows there.
struct TiltCase {
    const char* name;
    Key key;
    float target; // acceleration along x once eased in
};

class TiltKeys : public ::testing::TestWithParam<TiltCase> {};

TEST_P(TiltKeys, EaseTowardTheTiltAndBack) {
    Input in;
    in.setKey(GetParam().key, true);
    frame(in, 0.05f);
    // Eased, not jumped: 2.4 per second for 0.05 s.
    EXPECT_NEAR(in.acceleration().x, GetParam().target * 0.2f, 1e-5f) << GetParam().name;
    // 0.25 s have now passed, and 2.4 * 0.25 = 0.6 is just the full tilt.
    run(in, 0.2f);
    EXPECT_NEAR(in.acceleration().x, GetParam().target, 1e-5f);
    run(in, 1.0f);
    EXPECT_NEAR(in.acceleration().x, GetParam().target, 1e-5f); // and holds there
    in.setKey(GetParam().key, false);
    // Let go, the tilt falls from 0.6 by 3 * 0.1 to 0.3; the absolute value below lets one check
    // serve both directions.
    frame(in, 0.1f);
    EXPECT_NEAR(std::fabs(in.acceleration().x), 0.3f, 1e-5f); // back at 3 per second
    // The remaining 0.3 is used up here, and the result must be exactly zero, with no swing past
    // it.
    run(in, 0.1f);
    EXPECT_EQ(in.acceleration().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, TiltKeys,
                         ::testing::Values(TiltCase{"W", Key::W, -0.6f}, TiltCase{"Up", Key::Up, -0.6f},
                                           TiltCase{"S", Key::S, 0.6f}, TiltCase{"Down", Key::Down, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tilt, GamepadStickTiltsInProportion) {
    Input in;
    in.setGamepadAxis(GamepadAxis::LeftY, -1.0f); // stick pushed up
    run(in, 1.0f);
    EXPECT_NEAR(in.acceleration().x, -0.6f, 1e-5f);
    in.setGamepadAxis(GamepadAxis::LeftY, 0.1f); // inside the dead zone
    run(in, 1.0f);
    EXPECT_EQ(in.acceleration().x, 0.0f);
    // This fits a dead zone of 0.15: (0.575 - 0.15) / (1 - 0.15) = 0.5, and half of 0.6 is 0.3.
    in.setGamepadAxis(GamepadAxis::LeftY, 0.575f); // halfway out of the dead zone
    run(in, 1.0f);
    EXPECT_NEAR(in.acceleration().x, 0.3f, 1e-4f);
}

TEST(Tilt, AddsToARealAccelerometer) {
    Input in;
    in.setAcceleration({0.1f, -1.0f, 0.0f});
    in.setKey(Key::S, true);
    run(in, 1.0f);
    EXPECT_NEAR(in.acceleration().x, 0.7f, 1e-5f);
    EXPECT_EQ(in.acceleration().y, -1.0f);
}

TEST(Tilt, TheRuntimeEasesItEachFrame) {
    Harness h;
    h.input().setKey(Key::W, true);
    // 2.4 * 0.1 = 0.24, negative because W tilts that way.
    h.frames(5, 0.02); // 0.1 s
    EXPECT_NEAR(h.input().acceleration().x, -0.24f, 1e-4f);
}

TEST(Axes, KeysEaseAndSticksReadDirectly) {
    Input in;
    in.setKey(Key::D, true);
    frame(in, 0.1f);
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
    run(in, 0.5f);
    EXPECT_EQ(in.getAxis("Horizontal"), 1.0f);
    // Turning the other way snaps through zero.
    in.setKey(Key::D, false);
    // Easing down from 1 would leave 0.7 after this frame; the snap starts from zero and gives
    // -0.3.
    in.setKey(Key::Left, true);
    frame(in, 0.1f);
    EXPECT_NEAR(in.getAxis("Horizontal"), -0.3f, 1e-5f);
    in.setKey(Key::Left, false);
    run(in, 1.0f);
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);

    in.setKey(Key::Up, true);
    run(in, 1.0f);
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
    in.setKey(Key::Up, false);
    // A stick pushed down reports +1 while the axis counts up as positive, so the sign turns over.
    // It arrives in full within one short frame.
    in.setGamepadAxis(GamepadAxis::LeftY, 1.0f); // stick down
    frame(in, 0.02f);
    EXPECT_EQ(in.getAxis("Vertical"), -1.0f);
    EXPECT_EQ(in.getAxisRaw("Vertical"), -1.0f);
    // Still 0 with the stick at its end.
    EXPECT_EQ(in.getAxis("Jump"), 0.0f);
    EXPECT_EQ(in.getAxisRaw("Jump"), 0.0f);
}

TEST(Input, ScrollIsForgottenEachFrame) {
    Input in;
    in.addScroll({0, 2});
    EXPECT_EQ(in.scrollDelta().y, 2);
    in.beginFrame();
    EXPECT_EQ(in.scrollDelta().y, 0);
}

TEST(Input, QuietUntilSomethingIsHeldTouchedOrLetGo) {
    Input in;
    EXPECT_TRUE(in.quiet());
    struct Case {
        const char* what;
        void (*act)(Input&);
    } cases[] = {
        {"key held", [](Input& i) { i.setKey(Key::D, true); }},
        {"gamepad button held", [](Input& i) { i.setGamepadButton(GamepadButton::A, true); }},
        {"touch",
         [](Input& i) {
             i.pointerDown(1, {10, 10});
         }},
        {"typing", [](Input& i) { i.addText("a"); }},
        {"wheel",
         [](Input& i) {
             i.addScroll({0, 1});
         }},
    };
    for (auto& c : cases) {
        // A fresh Input per case, so a key held by an earlier one cannot be what breaks the quiet.
        Input i;
        c.act(i);
        EXPECT_FALSE(i.quiet()) << c.what;
    }
    // A key let go this frame still counts: a button bound to it must hear the release.
    in.setKey(Key::D, true);
    // The press is now an old one, which leaves the release as the only news of the next frame.
    in.beginFrame();
    in.setKey(Key::D, false);
    EXPECT_FALSE(in.quiet());
    in.beginFrame();
    EXPECT_TRUE(in.quiet());
}

TEST(Keys, ATapBetweenTwoFramesCountsForOneFrame) {
    Input in;
    // Both events come before any beginFrame, as when a tap is shorter than a frame.
    in.setKey(Key::P, true);
    in.setKey(Key::P, false);
    EXPECT_TRUE(in.getKeyDown(Key::P));
    EXPECT_TRUE(in.getKey(Key::P)) << "held for the frame it was pressed in";
    in.setGamepadButton(GamepadButton::Start, true);
    in.setGamepadButton(GamepadButton::Start, false);
    EXPECT_TRUE(in.getButton(GamepadButton::Start));
    in.beginFrame();
    EXPECT_FALSE(in.getKey(Key::P));
    EXPECT_FALSE(in.getButton(GamepadButton::Start));
}
