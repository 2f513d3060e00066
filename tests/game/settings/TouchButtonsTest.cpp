// The touch buttons' auto, on and off, and the corner hints that stand in for them.
#include <gtest/gtest.h>

#include "engine/app/Runtime.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/settings/TouchButtons.hpp"

using namespace engine;
using game::ControlHint;
using game::hintFor;
using game::TouchButtons;

namespace {

// Checks the text of the control hints on its own, then the touch buttons that those hints stand
// in for. Ride builds a scene with a touch panel, one throttle button and a hint text, and feeds
// it pointer, key and pad input frame by frame. That input decides in auto mode whether the panel
// is on screen, and the hint text is empty while it is. The last test uses the same TouchButtons
// component without a panel, as the settings switch that stores the mode.
const std::vector<ControlHint> kItems = {hintFor(Action::Reset, "reset"), hintFor(Action::Pause, "pause"),
                                         ControlHint{Action::Trick1, Action::Trick5, "tricks"}};

TEST(ControlHints, NameThePlayersOwnKeysAndThePadInHand) {
    Bindings keys;
    // The second argument chooses between the names of keys (false) and of pad controls (true).
    EXPECT_EQ(game::controlHints(keys, false, kItems), "R reset  P pause  1-5 tricks");
    keys.bindKey(Action::Reset, Key::T);
    keys.bindKey(Action::Trick3, Key::Z);
    // A range is shortened to "1-5" while its keys run in sequence; one key out of line, here Z
    // for the third trick, makes it list all five.
    EXPECT_EQ(game::controlHints(keys, false, kItems), "T reset  P pause  1/2/Z/4/5 tricks");

    struct Case {
        PadStyle style;
        const char* text;
    } cases[] = {
        {PadStyle::Xbox, "View reset  Menu pause  D-pad/Right stick tricks"},
        {PadStyle::PlayStation, "Share reset  Options pause  D-pad/R3 tricks"},
        {PadStyle::Nintendo, "- reset  + pause  D-pad/Right stick tricks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::controlHints(Bindings::defaults(c.style), true, kItems), c.text) << static_cast<int>(c.style);
    // A stick-only action still names the stick; one with nothing on the pad is left out.
    Bindings pad = Bindings::defaults(PadStyle::Xbox);
    // The Layout action has nothing bound on this pad, so its hint vanishes together with its
    // word.
    EXPECT_EQ(game::controlHints(pad, true, {hintFor(Action::LeanBack, "wheelie"), hintFor(Action::Layout, "layout")}),
              "Left stick up wheelie");
    // The bicycle's trigger by the name its kind of pad prints on it.
    const std::vector<ControlHint> cycle = {hintFor(Action::Pedal, "pedal"),
                                            ControlHint{Action::SteerLeft, Action::SteerRight, "steer"}};
    EXPECT_EQ(game::controlHints(Bindings::defaults(PadStyle::PlayStation), true, cycle), "R2 pedal  Left stick steer");
    EXPECT_EQ(game::controlHints(Bindings(), false, cycle), "W pedal  Left/Right steer");
}

// A scene with the touch panel and its hints, started with a given stored mode. The default of -1
// leaves the key out of the store, which is how a new player begins; other values, even invalid
// ones such as 7, are stored as they are.
struct Ride {
    std::unique_ptr<Runtime> rt;
    explicit Ride(int stored = -1) {
        RuntimeOptions o;
        o.echoLog = false;
        o.store = makeMemoryStore();
        if (stored >= 0) o.store->setInt("touchbuttons", stored);
        rt = std::make_unique<Runtime>(std::move(o));
        rt->scenes().add(0, "fixture", [](Scene& s) {
            Canvas* c = ui::canvas(s);
            SceneObject* panel = &ui::element(s, "touchcontrols", &c->object(), {0, 0}, {1280, 720})->object();
            Button* gas = ui::button(s, "Accel", panel, {400, -200}, {200, 160}, "GAS", Color::white());
            gas->action = Action::Throttle;
            auto* t = panel->addComponent<TouchButtons>();
            // The panel and hints are set while the scene is being built, before the first frame
            // runs.
            t->panel.reset(panel);
            Text* hint = ui::text(s, "controlhints", &c->object(), {300, -340}, {600, 26}, "", 17);
            t->hints.push_back({Ref<Text>(hint), kItems});
        });
        rt->scenes().loadNow(0);
        rt->runFrames(2, 0.02);
    }
    Scene& scene() { return rt->scene(); }
    TouchButtons& touch() { return *scene().find("touchcontrols")->getComponent<TouchButtons>(); }
    // Hidden buttons are moved far to the side rather than switched off, so they can still be
    // found and still answer to their keys; the position is what tells the two states apart.
    bool onScreen() { return scene().find("touchcontrols")->transform().localPosition().x < 5000; }
    std::string hint() { return scene().find("controlhints")->getComponent<Text>()->text; }
    Button& gas() { return *scene().find("Accel")->getComponent<Button>(); }
    // A click at the middle of the window, away from every button.
    void click(Vector2 at = {640, 200}) {
        // Press and release fall in separate frames, so the game sees the pointer down for one
        // whole frame.
        rt->input().pointerDown(0, at);
        rt->frame(0.02);
        rt->input().pointerUp(0, at);
        rt->frame(0.02);
    }
    // Holds a key for the given time and then lets go: 5 s are 250 frames, plus one for the
    // release.
    void keys(Key k, float seconds) {
        rt->input().setKey(k, true);
        rt->runFrames(static_cast<int>(seconds / 0.02f), 0.02);
        rt->input().setKey(k, false);
        rt->frame(0.02);
    }
};

TEST(TouchButtons, AutoKeepsThemAwayUntilAClickAndPutsThemAwayAfterKeyRiding) {
    Ride r;
    EXPECT_FALSE(r.onScreen());
    EXPECT_EQ(r.hint(), "R reset  P pause  1-5 tricks");
    // Parked, the throttle still answers to its key.
    r.rt->input().setKey(Key::Right, true);
    r.rt->frame(0.02);
    EXPECT_TRUE(r.gas().held());
    r.rt->input().setKey(Key::Right, false);
    r.rt->frame(0.02);

    r.click();
    EXPECT_TRUE(r.onScreen());
    EXPECT_EQ(r.hint(), "") << "the buttons carry their own labels";
    // Standing still with nothing pressed is no reason to take them away.
    r.rt->runFrames(600, 0.02);
    EXPECT_TRUE(r.onScreen());
    r.keys(Key::Right, 5);
    EXPECT_TRUE(r.onScreen());
    r.click();
    r.keys(Key::Right, 5);
    EXPECT_TRUE(r.onScreen()) << "a click starts the count again";
    // With the 5 s before it this makes 9 s since the click. The count adds up over separate
    // presses, and its limit lies somewhere above 5 s.
    r.keys(Key::Right, 4);
    EXPECT_FALSE(r.onScreen());
    EXPECT_EQ(r.hint(), "R reset  P pause  1-5 tricks");
}

TEST(TouchButtons, AFirstTouchOnAHiddenButtonPressesIt) {
    Ride r;
    ASSERT_FALSE(r.onScreen());
    // The GAS button's spot: (400, -200) from the centre of a 1280x720 window, y up.
    r.rt->input().pointerDown(1, {1040, 560});
    r.rt->frame(0.02);
    EXPECT_TRUE(r.onScreen());
    // The touch that brings the panel back also presses the button under it within that one frame,
    // so the player need not touch twice.
    EXPECT_TRUE(r.gas().held());
    r.rt->input().pointerUp(1, {1040, 560});
    r.rt->frame(0.02);
    EXPECT_FALSE(r.gas().held());
}

TEST(TouchButtons, OnAndOffHoldWhateverTheDevice) {
    Ride on(TouchButtons::kOn);
    EXPECT_TRUE(on.onScreen());
    // 20 s of key riding, well past what hides the buttons in auto.
    on.keys(Key::Right, 20);
    EXPECT_TRUE(on.onScreen());

    Ride off(TouchButtons::kOff);
    off.click();
    EXPECT_FALSE(off.onScreen());
    EXPECT_EQ(off.hint(), "R reset  P pause  1-5 tricks");

    Ride damaged(7);
    // A stored number that is no known mode is read as auto.
    EXPECT_EQ(damaged.touch().mode, TouchButtons::kAuto);
}

TEST(TouchButtons, TheHintsFollowThePadAndARebinding) {
    Ride r;
    r.rt->input().bindings = Bindings::defaults(PadStyle::PlayStation);
    // Which button is pressed hardly matters: it marks the pad as the device in hand, and the
    // hints change to its names.
    r.rt->input().setGamepadButton(GamepadButton::A, true);
    r.rt->frame(0.02);
    r.rt->input().setGamepadButton(GamepadButton::A, false);
    r.rt->frame(0.02);
    EXPECT_EQ(r.hint(), "Share reset  Options pause  D-pad/R3 tricks");
    // A key press hands the hints back to the keyboard; the new binding then shows after the next
    // frame, with no reload.
    r.rt->input().setKey(Key::Left, true);
    r.rt->frame(0.02);
    r.rt->input().setKey(Key::Left, false);
    r.rt->input().bindings.bindKey(Action::Reset, Key::T);
    r.rt->frame(0.02);
    EXPECT_EQ(r.hint(), "T reset  P pause  1-5 tricks");
}

TEST(TouchButtons, TheSwitchCyclesAutoOnOffAndKeepsIt) {
    RuntimeOptions o;
    o.echoLog = false;
    o.store = makeMemoryStore();
    Runtime rt(std::move(o));
    rt.scenes().add(0, "settings", [](Scene& s) {
        Canvas* c = ui::canvas(s);
        Button* b =
            ui::button(s, "touchbuttonsbutton", &c->object(), {0, 0}, {200, 60}, "On-screen buttons", Color::white());
        // No panel or hints are set here: on a button of its own the component serves as the
        // switch and writes the mode into the label.
        b->object().addComponent<TouchButtons>();
    });
    rt.scenes().loadNow(0);
    rt.frame(0.02);
    SceneObject* button = rt.scene().find("touchbuttonsbutton");
    // Looks the text up anew at each call, so it shows the label as it is after the latest press.
    auto label = [&] { return button->getComponentInChildren<Text>(true)->text; };
    EXPECT_EQ(label(), "On-screen buttons:\nauto");
    for (auto [mode, text] :
         {std::pair{1, "On-screen buttons:\non"}, {2, "On-screen buttons:\noff"}, {0, "On-screen buttons:\nauto"}}) {
        // Calls the method by its name, so renaming "change" would break this without a compile
        // error.
        button->sendMessage("change");
        EXPECT_EQ(label(), text);
        EXPECT_EQ(rt.prefs().getInt("touchbuttons"), mode);
    }
}

} // namespace
