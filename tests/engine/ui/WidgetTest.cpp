/*
 * Drives the widgets with simulated pointers, keys, pad buttons and typed text, then checks their
 * state and the events they send. Input set on UiWorld is acted on when a frame runs, so the tests
 * alternate between setting input and calling frame(), and tap() spends one frame on the press and
 * one on the release. Listeners write into locals captured by reference, while calls made by name
 * end up in the fixture's Receiver. Positions mostly go through at(), which is right only for the
 * 1280x720 window; tests that resize it work in window pixels.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.hpp"

using namespace engine;
using namespace engine::testing;

namespace {

// Release and click are counted apart because a press that is cancelled still releases but does
// not click.
struct Counts {
    int press = 0, release = 0, click = 0;
};

// The listeners keep a reference to c, so the caller declares its Counts before the UiWorld.
// Without a parent the button goes on the canvas. Its size is always 200x100, which the tap
// positions in the tests rely on.
Button* countedButton(Scene& s, const char* name, Vector2 pos, Counts& c, SceneObject* parent = nullptr) {
    Button* b = ui::button(s, name, parent ? parent : s.find("Canvas"), pos, {200, 100}, "Go");
    b->onPress.addListener([&c] { ++c.press; });
    b->onRelease.addListener([&c] { ++c.release; });
    b->onClick.addListener([&c] { ++c.click; });
    return b;
}

} // namespace

TEST(Button, PressReleaseAndClickReachListenersAndOperationsByName) {
    Counts c;
    UiWorld w([&](Scene& s) {
        Button* b = countedButton(s, "Accel", {0, 0}, c);
        // Press and release call the same operation with 1 and 0, so the receiver's last float
        // shows whether the button is down.
        b->onPress.addCall(s.find("receiver"), "BikeAccelForward", Value(1.0f));
        b->onRelease.addCall(s.find("receiver"), "BikeAccelForward", Value(0.0f));
        b->onClick.addCall(s.find("receiver"), "hit");
    });
    w.input().pointerDown(0, at(90, 40)); // inside the 200x100 rect around the centre
    w.frame();
    EXPECT_EQ(c.press, 1);
    EXPECT_EQ(c.release, 0);
    EXPECT_EQ(w.receiver().lastFloat, 1.0f);
    w.frame(); // holding is not pressing again
    EXPECT_EQ(c.press, 1);
    EXPECT_TRUE(w.h.component<Button>("Accel")->held());

    w.input().pointerUp(0, at(90, 40));
    w.frame();
    EXPECT_EQ(c.release, 1);
    EXPECT_EQ(c.click, 1);
    EXPECT_EQ(w.receiver().lastFloat, 0.0f);
    // The order is part of the check: the release call arrives before the click call.
    EXPECT_EQ(w.receiver().calls, (std::vector<std::string>{"accel", "accel", "hit"}));
}

TEST(Button, ReleasedAwayFromTheButtonIsNoClick) {
    Counts c;
    UiWorld w([&](Scene& s) { countedButton(s, "b", {0, 0}, c); });
    w.input().pointerDown(0, at(0, 0));
    w.frame();
    // The button reaches 100 pixels either side of the centre, so x 400 is well outside. Move and
    // release fall in the same frame, and the button that took the press still gets its release.
    w.input().pointerMove(0, at(400, 0));
    w.input().pointerUp(0, at(400, 0));
    w.frame();
    EXPECT_EQ(c.press, 1);
    EXPECT_EQ(c.release, 1);
    EXPECT_EQ(c.click, 0);
}

TEST(Button, SeveralButtonsHeldAtOnceByTouchesAndKeys) {
    Counts accel, brake;
    UiWorld w([&](Scene& s) {
        countedButton(s, "Accel", {400, -200}, accel);
        Button* b = countedButton(s, "Brake", {-400, -200}, brake);
        b->keys = {Key::Left};
        b->gamepadButtons = {GamepadButton::X};
    });
    auto* a = w.h.component<Button>("Accel");
    auto* b = w.h.component<Button>("Brake");
    // The ids 1 and 2 keep the fingers apart, so lifting one later leaves the other's button held.
    w.input().pointerDown(1, at(400, -200));
    w.input().pointerDown(2, at(-400, -200));
    w.frame();
    EXPECT_TRUE(a->held());
    EXPECT_TRUE(b->held());

    // The key joins the finger on the brake: still one press, and the brake stays held until both let go.
    w.input().setKey(Key::Left, true);
    w.frame();
    w.input().pointerUp(2, at(-400, -200));
    w.frame();
    EXPECT_TRUE(b->held());
    EXPECT_EQ(brake.press, 1);
    EXPECT_EQ(brake.release, 0);
    w.input().setKey(Key::Left, false);
    w.frame();
    EXPECT_FALSE(b->held());
    EXPECT_EQ(brake.release, 1);
    EXPECT_TRUE(a->held()); // the other finger never moved
    EXPECT_EQ(accel.release, 0);

    w.input().setGamepadButton(GamepadButton::X, true);
    w.frame();
    // The brake had been let go completely, so the pad button starts a second press instead of
    // joining the first.
    EXPECT_EQ(brake.press, 2);
    w.input().setGamepadButton(GamepadButton::X, false);
    w.frame();
    EXPECT_EQ(brake.release, 2);
    // There are more clicks than releases because the finger that lifted while the key was down
    // clicked without releasing the button.
    EXPECT_EQ(brake.click, 3); // finger up over it, key up, pad button up
}

TEST(Button, MouseAndKeyHoldTwoButtons) {
    Counts gas, lean;
    UiWorld w([&](Scene& s) {
        countedButton(s, "Gas", {0, 0}, gas);
        // Gas covers x -100 to 100 and Lean 200 to 400, so the pointer at the centre can press
        // only Gas and Lean has to come from the key.
        countedButton(s, "Lean", {300, 0}, lean)->keys = {Key::Space};
    });
    w.input().pointerDown(0, at(0, 0));
    w.input().setKey(Key::Space, true);
    w.frame();
    EXPECT_TRUE(w.h.component<Button>("Gas")->held());
    EXPECT_TRUE(w.h.component<Button>("Lean")->held());
    EXPECT_EQ(gas.press + lean.press, 2);
}

// A ride steered with keys no button is bound to: the bound buttons, a moved button and a field
// focused from code still hear what is meant for them.
TEST(Button, KeysNoWidgetIsBoundToLeaveTheWidgetsWorking) {
    Counts brake;
    UiWorld w([&](Scene& s) {
        countedButton(s, "Brake", {0, 0}, brake)->keys = {Key::S};
        ui::inputField(s, "field", s.find("Canvas"), {0, 300}, {400, 60}, "Your name");
    });
    auto* b = w.h.component<Button>("Brake");
    // Neither key is let go again, so everything that follows runs with W and the shift key held
    // down.
    w.input().setKey(Key::W, true);
    w.input().setKey(Key::LeftShift, true);
    w.frame();
    EXPECT_FALSE(b->held());
    w.input().setKey(Key::S, true);
    w.frame();
    EXPECT_TRUE(b->held());
    w.input().setKey(Key::S, false);
    w.frame();
    EXPECT_FALSE(b->held());
    EXPECT_EQ(brake.press, 1);
    EXPECT_EQ(brake.click, 1);

    // A frame runs between the move and the tap, so the new position has been laid out before the
    // pointer looks for the button.
    b->object().transform().setLocalPosition({400, 0, 0});
    w.frame();
    w.tap(at(400, 0));
    EXPECT_EQ(brake.press, 2) << "the tap finds the button where it went";

    auto* f = w.h.component<InputField>("field");
    f->setText("ab");
    // Focus comes from code here, not from a tap, and Backspace must still reach the field and
    // turn "ab" into "a".
    f->activate();
    w.frame();
    w.input().setKey(Key::Backspace, true);
    w.frame();
    w.input().setKey(Key::Backspace, false);
    w.frame();
    EXPECT_EQ(f->text(), "a");
}

// Where a button sits and what is around it decides whether a tap reaches it.
struct ReachCase {
    const char* name;
    // Runs while the scene is being built, after the panel and the button exist and before the
    // first frame.
    std::function<void(Scene&, Button&)> arrange;
    bool reached;
};

class ButtonReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ButtonReach, TapAtTheCanvasCentre) {
    Counts c;
    UiWorld w([&](Scene& s) {
        // The button sits inside a panel of its own, so the cases can move or switch off the
        // parent without touching the button.
        ui::element(s, "panel2", s.find("Canvas"), {0, 0}, {400, 400});
        Button* b = countedButton(s, "b", {0, 0}, c, s.find("panel2"));
        GetParam().arrange(s, *b);
    });
    w.tap(at(0, 0));
    // Reached means exactly one click and one press; a tap that fired twice would fail the cases
    // that expect true.
    EXPECT_EQ(c.click == 1, GetParam().reached) << GetParam().name;
    EXPECT_EQ(c.press == 1, GetParam().reached) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonReach,
    ::testing::Values(ReachCase{"on screen", [](Scene&, Button&) {}, true},
                      ReachCase{"moved to x 9990",
                                [](Scene&, Button& b) {
                                    b.transform().setLocalPosition({9990, 0, 0});
                                },
                                false},
                      ReachCase{"its panel hidden at 9990 150",
                                [](Scene& s, Button&) {
                                    // The button's own local position does not change, so this
                                    // case shows that it moves out of reach along with its parent.
                                    s.find("panel2")->transform().setLocalPosition({9990, 150, 0});
                                },
                                false},
                      ReachCase{"its panel inactive", [](Scene& s, Button&) { s.find("panel2")->setActive(false); },
                                false},
                      ReachCase{"not interactable", [](Scene&, Button& b) { b.interactable = false; }, false},
                      ReachCase{"covered by an image",
                                [](Scene& s, Button&) {
                                    // The image is added to the canvas after the panel and covers
                                    // the tap point, so it lies on top and takes the tap.
                                    ui::image(s, "cover", s.find("Canvas"), {0, 0}, {600, 600});
                                },
                                false},
                      ReachCase{"under a label that lets clicks through",
                                [](Scene& s, Button&) {
                                    // Placed and sized like the covering image above, but text
                                    // does not stop the pointer, so the button below is still
                                    // clicked.
                                    ui::text(s, "label", s.find("Canvas"), {0, 0}, {600, 600}, "over");
                                },
                                true},
                      ReachCase{"panel brought back to 0 0 0",
                                [](Scene& s, Button&) {
                                    s.find("panel2")->transform().setLocalPosition({9990, 150, 0});
                                    s.find("panel2")->transform().setLocalPosition({0, 0, 0});
                                },
                                true}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in test names, so "moved to x 9990" becomes
        // "moved_to_x_9990". Case names must still differ after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Canvas, ScalesReferencePixelsToTheWindow) {
    Counts c;
    UiWorld w([&](Scene& s) {
        countedButton(s, "b", {300, 100}, c);
        auto* full = ui::element(s, "full", s.find("Canvas"), {0, 0}, {0, 0});
        full->fill();
        auto* corner = ui::element(s, "corner", s.find("Canvas"), {10, -10}, {50, 20});
        corner->anchorMin = corner->anchorMax = {0, 1}; // top-left of the canvas
        // The pivot is the point of the element that its position places. With anchor and pivot
        // both at the top left, (10, -10) puts that corner 10 right and 10 down, which is (20, 20)
        // at scale 2.
        corner->pivot = {0, 1};
    });
    // Twice the reference in both directions, so the scale is 2 and the centre moves to (1280,
    // 720).
    w.input().setScreenSize(2560, 1440);
    w.frame();
    const Rect& r = w.h.component<UiRect>("b")->screenRect();
    // The button's left edge is 300 - 100 = 200 reference pixels right of the centre, so 1280 +
    // 400 = 1680. Its top edge is 100 + 50 = 150 above it, so 720 - 300 = 420.
    EXPECT_FLOAT_EQ(r.x, 1280 + 2 * (300 - 100));
    EXPECT_FLOAT_EQ(r.y, 720 - 2 * (100 + 50));
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(r.height, 200);
    const Rect& f = w.h.component<UiRect>("full")->screenRect();
    EXPECT_FLOAT_EQ(f.width, 2560);
    EXPECT_FLOAT_EQ(f.height, 1440);
    const Rect& k = w.h.component<UiRect>("corner")->screenRect();
    EXPECT_FLOAT_EQ(k.x, 20);
    EXPECT_FLOAT_EQ(k.y, 20);
    EXPECT_FLOAT_EQ(k.width, 100);

    // Given directly in window pixels, since at() assumes a centre of (640, 360).
    w.tap({1280 + 2 * 300, 720 - 2 * 100});
    EXPECT_EQ(c.click, 1);
}

TEST(Canvas, AWindowOfAnotherShapeKeepsTheWholeReferenceInViewAndGrowsAtTheEdges) {
    UiWorld w([&](Scene& s) {
        // The reference's corners, and an element anchored to the canvas's right edge.
        ui::element(s, "topleft", s.find("Canvas"), {-630, 350}, {20, 20});
        // The centre is 10 short of the corner (640, -360) and half the size is 10, so the element
        // just touches the reference's edges.
        ui::element(s, "bottomright", s.find("Canvas"), {630, -350}, {20, 20});
        auto* edge = ui::element(s, "edge", s.find("Canvas"), {-10, 0}, {20, 20});
        // The centre is 10 left of the canvas's right edge and the width is 20, so the element
        // ends exactly on that edge.
        edge->anchorMin = edge->anchorMax = {1, 0.5f};
    });
    struct Shape {
        int w, h;
        float scale;
    };
    // The scale is the smaller of width / 1280 and height / 720. For 1024x768 that is min(0.8,
    // 1.07) = 0.8, and for 2560x1080 it is min(2, 1.5) = 1.5, which leaves extra canvas at the
    // sides.
    for (Shape sh : {Shape{1280, 1024, 1.0f}, {1024, 768, 0.8f}, {2560, 1080, 1.5f}, {1920, 1080, 1.5f}}) {
        SCOPED_TRACE(::testing::Message() << sh.w << "x" << sh.h);
        w.input().setScreenSize(sh.w, sh.h);
        w.frame();
        const Rect& tl = w.h.component<UiRect>("topleft")->screenRect();
        const Rect& br = w.h.component<UiRect>("bottomright")->screenRect();
        EXPECT_FLOAT_EQ(tl.width, 20 * sh.scale) << "the smaller of the two scales";
        EXPECT_GE(tl.x, 0);
        EXPECT_GE(tl.y, 0);
        EXPECT_LE(br.x + br.width, sh.w + 0.01f);
        EXPECT_LE(br.y + br.height, sh.h + 0.01f);
        const Rect& e = w.h.component<UiRect>("edge")->screenRect();
        EXPECT_NEAR(e.x + e.width, sh.w, 0.01f) << "edge anchors follow the window's own edge";
    }
}

TEST(Slider, PointerSetsTheValueAndFiresValueChanged) {
    std::vector<float> seen;
    UiWorld w([&](Scene& s) {
        Slider* sl = ui::slider(s, "speedslider", s.find("Canvas"), {0, 0}, {400, 40}, 10, 20, 10);
        sl->onValueChanged.addListener([&](float v) { seen.push_back(v); });
        // A dynamic call passes on the event's own value, where addCall sends a fixed argument;
        // the receiver ends up with 10 below.
        sl->onValueChanged.addDynamicCall(s.find("receiver"), "BikeAccelForward");
    });
    auto* sl = w.h.component<Slider>("speedslider");
    // The track runs from x -200 to 200, so x 100 is 300 / 400 of the way: 10 + 0.75 * 10 = 17.5.
    // At x -100 it is a quarter, which gives 12.5.
    w.input().pointerDown(0, at(100, 0)); // 3/4 along the track
    w.frame();
    EXPECT_FLOAT_EQ(sl->value(), 17.5f);
    w.input().pointerMove(0, at(-100, 0));
    w.frame();
    EXPECT_FLOAT_EQ(sl->value(), 12.5f);
    w.input().pointerMove(0, at(-900, 0)); // past the end: clamped
    w.input().pointerUp(0, at(-900, 0));
    w.frame();
    // Three events for three positions: neither the press nor the release adds one of its own.
    EXPECT_EQ(seen, (std::vector<float>{17.5f, 12.5f, 10.0f}));
    EXPECT_FLOAT_EQ(w.receiver().lastFloat, 10.0f);

    // The fill follows the value.
    sl->setValue(15);
    w.frame();
    // The value 15 is halfway from 10 to 20, so the fill ends at half of the 400 pixel track.
    EXPECT_FLOAT_EQ(sl->fillRect->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(sl->fillRect->screenRect().width, 200);
    size_t before = seen.size();
    sl->setValue(15); // unchanged: no event
    // This does change the value, but silently, so the event count stays where it was.
    sl->setValueWithoutNotify(11);
    EXPECT_EQ(seen.size(), before);
    sl->setValue(99);
    EXPECT_FLOAT_EQ(sl->value(), 20);
    sl->wholeNumbers = true;
    // With whole numbers on, 13.6 is rounded to 14 and not cut down to 13.
    sl->setValue(13.6f);
    EXPECT_FLOAT_EQ(sl->value(), 14);
}

TEST(Toggle, ClickFlipsAndAGroupKeepsOneOn) {
    std::vector<bool> firstSeen;
    UiWorld w([&](Scene& s) {
        auto* g = s.createObject("group")->addComponent<ToggleGroup>();
        Toggle* a = ui::toggle(s, "track0", s.find("Canvas"), {0, 100}, {300, 40}, "A", true);
        Toggle* b = ui::toggle(s, "track1", s.find("Canvas"), {0, -100}, {300, 40}, "B", false);
        a->group = g;
        b->group = g;
        a->onValueChanged.addListener([&](bool on) { firstSeen.push_back(on); });
        b->onValueChanged.addDynamicCall(s.find("receiver"), "flag");
        ui::toggle(s, "free", s.find("Canvas"), {0, -250}, {300, 40}, "free", false);
    });
    auto* a = w.h.component<Toggle>("track0");
    auto* b = w.h.component<Toggle>("track1");
    auto* free = w.h.component<Toggle>("free");
    w.frame();
    w.tap(at(0, -100));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    // Nobody tapped the first toggle. The group switched it off when the second went on, and its
    // listener heard that exactly once.
    EXPECT_EQ(firstSeen, std::vector<bool>{false});
    EXPECT_EQ(w.receiver().lastInt, 1);
    EXPECT_FALSE(a->graphic->enabled()); // its checkmark goes with it
    w.tap(at(0, -100));                  // the one that is on stays on in a group
    EXPECT_TRUE(b->isOn());
    // This toggle has no group, so a second tap can switch it off again.
    w.tap(at(0, -250));
    EXPECT_TRUE(free->isOn());
    w.tap(at(0, -250));
    EXPECT_FALSE(free->isOn());
}

TEST(InputField, TypingBackspaceAndReturn) {
    std::string ended;
    UiWorld w([&](Scene& s) {
        InputField* f = ui::inputField(s, "InputFieldname", s.find("Canvas"), {0, 0}, {400, 60}, "Your name");
        f->onEndEdit.addListener([&](const std::string& t) { ended = t; });
        f->onValueChanged.addDynamicCall(s.find("receiver"), "name");
        // The limit counts characters, not bytes: "Mätti" is five characters in six bytes, so the
        // K typed later still fits.
        f->characterLimit = 6;
    });
    auto* f = w.h.component<InputField>("InputFieldname");
    // Text that arrives while nothing is focused is dropped, not kept for later; it does not turn
    // up after the tap below.
    w.input().addText("ignored"); // not focused yet
    w.frame();
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(f->placeholder->enabled());

    w.tap(at(0, 0));
    EXPECT_TRUE(f->isFocused());
    w.input().addText("Mä");
    w.frame();
    // The newline is left out of the text, and the field goes on accepting typing afterwards.
    // Ending the edit takes the Return key further down.
    w.input().addText("tti\n");
    w.frame();
    EXPECT_EQ(f->text(), "Mätti");
    EXPECT_EQ(f->textComponent->text, "Mätti");
    EXPECT_FALSE(f->placeholder->enabled());
    w.input().addText("Kxyz"); // past the limit of 6
    w.frame();
    EXPECT_EQ(f->text(), "MättiK");
    w.input().setKey(Key::Backspace, true);
    w.frame();
    w.input().setKey(Key::Backspace, false);
    w.frame();
    EXPECT_EQ(f->text(), "Mätti");
    EXPECT_EQ(w.receiver().lastText, "Mätti");

    w.input().setKey(Key::Return, true);
    w.frame();
    w.input().setKey(Key::Return, false);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "Mätti");
    w.input().addText("more");
    w.frame();
    EXPECT_EQ(f->text(), "Mätti");

    // A click elsewhere also ends the edit.
    w.tap(at(0, 0));
    EXPECT_TRUE(f->isFocused());
    // Cleared so that the last check can pass only if this second edit reports its text again.
    ended.clear();
    w.tap(at(0, 300));
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "Mätti");
}

TEST(ScrollRect, DraggingMovesClampedContentAndClipsItsButtons) {
    Counts top, low;
    UiWorld w([&](Scene& s) {
        // The content is 1000 high in a 300 high viewport, so it can move by at most 700.
        ScrollRect* list = ui::scrollList(s, "list", s.find("Canvas"), {0, 0}, {300, 300}, 1000);
        SceneObject* content = &list->content->object();
        Button* first = countedButton(s, "first", {0, -50}, top, content);
        Button* deep = countedButton(s, "deep", {0, -400}, low, content);
        for (Button* b : {first, deep}) {
            auto* r = b->object().getComponent<UiRect>();
            // Anchored to the top of the content, the buttons' y values count down from there:
            // "first" is centred at window y 210 + 50 = 260 and "deep" at 210 + 400 = 610.
            r->anchorMin = r->anchorMax = {0.5f, 1};
        }
    });
    auto* content = w.h.component<UiRect>("Content");
    w.frame();
    EXPECT_FLOAT_EQ(content->screenRect().y, 360 - 150); // the list's top edge
    // "deep" sits at window y 610, below the 210..510 viewport: clipped, so out of reach.
    w.tap(at(0, -250));
    EXPECT_EQ(low.press, 0);

    // Dragging up by 300 px moves the content with the finger.
    w.input().pointerDown(0, at(0, 100));
    w.frame();
    EXPECT_EQ(top.press, 1); // the press lands on "first" until it becomes a drag
    w.input().pointerMove(0, at(0, 400));
    w.frame();
    // Once the pointer becomes a drag the button lets go without a click, so scrolling does not
    // set off what lies under the finger.
    EXPECT_EQ(top.release, 1);
    EXPECT_EQ(top.click, 0);
    EXPECT_NEAR(content->transform().localPosition().y, 300, 1e-3);
    w.input().pointerUp(0, at(0, 400));
    w.frame();

    w.tap(at(0, 50)); // "deep" is now in view, at window y 310
    EXPECT_EQ(low.click, 1);

    // Far past the end the content stops at its bottom.
    w.input().pointerDown(0, at(0, 0));
    w.frame();
    // Starting from 300, this drag asks for 2700 and is held at 700. The normalized position is
    // then 0, which stands for the bottom.
    w.input().pointerMove(0, at(0, 2400));
    w.input().pointerUp(0, at(0, 2400));
    w.frame();
    EXPECT_NEAR(content->transform().localPosition().y, 700, 1e-3);
    EXPECT_NEAR(w.h.component<ScrollRect>("list")->verticalNormalizedPosition(), 0.0f, 1e-4);

    // The wheel over the list scrolls back up to the top and no further.
    w.input().pointerMove(0, at(0, 0));
    w.input().addScroll({0, 100});
    w.frame();
    EXPECT_NEAR(content->transform().localPosition().y, 0, 1e-3);
}

TEST(Button, DisablingAHeldButtonReleasesIt) {
    Counts c;
    UiWorld w([&](Scene& s) { countedButton(s, "b", {0, 0}, c); });
    w.input().pointerDown(0, at(0, 0));
    w.frame();
    w.h.find("b")->setActive(false);
    // Checked before another frame runs: the release is sent from within setActive, so nothing
    // waiting for it is left hanging.
    EXPECT_EQ(c.release, 1);
    w.input().pointerUp(0, at(0, 0));
    w.frame();
    // The finger lifting afterwards must add neither a second release nor a click.
    EXPECT_EQ(c.release, 1);
    EXPECT_EQ(c.click, 0);
}
