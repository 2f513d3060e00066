// The controls panel as a player works it: opened from the settings, a key or pad button
// chosen by pressing it, the clash named, Escape giving up, the defaults restored; and its
// rows still apart from each other at the largest text size.
#include <gtest/gtest.h>

#include "engine/input/Bindings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/HudPalette.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using namespace engine;
using garagefixture::Garage;

namespace {

// By mouse at the reference size; by the buttons themselves at others (the fixture's mouse
// knows only 1280x720).
void openControls(Garage& g, bool mouse = true) {
    if (mouse) g.click("settingsbutton");
    else g.press("settingsbutton");
    // A failed ASSERT returns from this helper only, not from the test that called it, so callers
    // look at HasFatalFailure() before going on.
    ASSERT_TRUE(g.open("settingsmenu"));
    if (mouse) g.click("controlsbutton");
    else g.press("controlsbutton");
    ASSERT_TRUE(g.open("controlsmenu"));
    ASSERT_FALSE(g.open("settingsmenu"));
}

// Strict comparisons, so rectangles that merely share an edge do not overlap: spans 0 to 10 and 10
// to 20 give 10 < 10, which is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

// One garage runs through the whole sequence, so each step starts from the bindings the last one
// left, and the reset near the end has a changed key, a shared key and a changed pad button to
// undo.
TEST(ControlsPanel, PressingANewKeyRebindsStoresAndNamesAClash) {
    Garage g;
    openControls(g);
    if (HasFatalFailure()) return;
    // Held by reference, so the checks below read the bindings in force after each press; a copy
    // would keep showing the old ones.
    Bindings& live = g.runtime->input().bindings;
    EXPECT_EQ(g.text("controlskeythrottle"), "Right / D");

    g.click("controlskeythrottle");
    EXPECT_EQ(g.text("controlskeythrottle"), "...");
    EXPECT_NE(g.text("controlsnotice").find("Press a key for throttle"), std::string::npos);
    g.key(Key::K);
    EXPECT_EQ(live[Action::Throttle].key, Key::K);
    EXPECT_EQ(g.prefs().getString("controls.throttle.key"), "K");
    EXPECT_EQ(g.text("controlskeythrottle"), "K");
    // An empty notice means both that the prompt has gone and that K clashes with nothing.
    EXPECT_EQ(g.text("controlsnotice"), "");

    // Q already changes gear down: both keep it and the panel says so.
    g.click("controlskeybackfire");
    g.key(Key::Q);
    EXPECT_EQ(live[Action::Backfire].key, Key::Q);
    EXPECT_NE(g.text("controlsnotice").find("gear down and backfire share a key"), std::string::npos)
        << g.text("controlsnotice");

    // Escape gives up without closing the panel or changing the binding.
    g.click("controlskeyreset");
    g.key(Key::Escape);
    EXPECT_EQ(live[Action::Reset].key, Key::R);
    EXPECT_TRUE(g.open("controlsmenu"));

    // The pad: the next button pressed.
    g.click("controlspadpause");
    // The button is held for one frame so the panel can see it, then let go for another so it is
    // not still down in the later steps.
    g.runtime->input().setGamepadButton(GamepadButton::DpadLeft, true);
    g.frames(1);
    g.runtime->input().setGamepadButton(GamepadButton::DpadLeft, false);
    g.frames(1);
    EXPECT_EQ(live[Action::Pause].button, GamepadButton::DpadLeft);
    EXPECT_NE(g.text("controlsnotice").find("share a"), std::string::npos);

    g.click("resetcontrolsbutton");
    // Compares the whole set, so the backfire key and the pause button must be back as well as the
    // throttle.
    EXPECT_EQ(live, Bindings::defaults(PadStyle::Generic));
    // Resetting removes the stored entry rather than writing the default over it.
    EXPECT_FALSE(g.prefs().hasKey("controls.throttle.key"));
    EXPECT_EQ(g.text("controlskeythrottle"), "Right / D");
    EXPECT_EQ(g.text("controlsnotice"), "Controls reset to defaults.");

    // Back (or Escape, once nothing is being chosen) returns to the settings.
    g.key(Key::Escape);
    EXPECT_FALSE(g.open("controlsmenu"));
    EXPECT_TRUE(g.open("settingsmenu"));
}

TEST(ControlsPanel, TheDisplaySettingsAreStoredAndTheTextSizeStepsToTwoHundredAndBack) {
    Garage g;
    openControls(g);
    g.click("palettebutton");
    EXPECT_EQ(g.prefs().getInt(game::kPaletteKey), 1);
    EXPECT_EQ(g.text("palettebutton"), "HUD colours: colour-blind safe");
    std::vector<int> seen;
    // Five clicks make one full round: four steps of 25 from 100 up to 200, then the wrap back to
    // 100.
    for (int i = 0; i < 5; ++i) {
        g.click("textscalebutton");
        seen.push_back(g.prefs().getInt("display.textscale"));
    }
    EXPECT_EQ(seen, (std::vector<int>{125, 150, 175, 200, 100}));
    // The stored value is a percentage and the live one a factor, so 100 must arrive here as 1.0.
    EXPECT_FLOAT_EQ(g.runtime->gui().textScale, 1.0f);
}

// Works out the rectangle each text really fills, on both pages at two screen sizes, then checks
// it against its own box, the screen and the other texts of that page.
TEST(ControlsPanel, AtTwoHundredPercentNoTextOfThePanelSpillsOrCoversAnother) {
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Garage g;
        g.runtime->input().setScreenSize(w, h);
        g.runtime->gui().setTextScale(2.0f);
        openControls(g, w == 1280);
        if (HasFatalFailure()) return;
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page == 0 ? "motorbike page" : "bicycle page");
            if (page == 1) {
                if (w == 1280) g.click("controlspagebutton");
                else g.press("controlspagebutton");
            }
            // A frame has to pass after the page changes, so that the rectangles read below belong
            // to the page now showing.
            g.frames(1);
            struct Ink {
                std::string name;
                Rect ink;
            };
            std::vector<Ink> inks;
            SceneObject* panel = g.find("controlsmenu");
            int grown = 0;
            for (Text* t : panel->getComponentsInChildren<Text>(false)) {
                if (t->text.empty()) continue;
                auto* r = t->object().getComponent<UiRect>();
                ASSERT_TRUE(r && r->laidOut());
                const Rect& box = r->screenRect();
                Vector2 sc = r->screenScale();
                // The wrap width goes in unscaled and the answer is scaled back to pixels below: a
                // box 300 wide at scale 1.5 wraps at 200. Text that does not wrap passes 0.
                Vector2 m = t->preferredSize(t->wrap ? box.width / sc.x : 0.0f);
                float iw = m.x * sc.x, ih = m.y * sc.y;
                // The alignment counts along rows of three: the remainder picks left, centre or
                // right, the quotient top, middle or bottom. So 5 is right and middle, remainder 2
                // and quotient 1.
                int a = static_cast<int>(t->alignment);
                float x = a % 3 == 0 ? box.x : a % 3 == 1 ? box.x + (box.width - iw) / 2 : box.x + box.width - iw;
                float y = a / 3 == 0 ? box.y : a / 3 == 1 ? box.y + (box.height - ih) / 2 : box.y + box.height - ih;
                Rect ink{x, y, iw, ih};
                EXPECT_LE(ink.width, box.width + 1) << t->object().name << " '" << t->text << "'";
                EXPECT_LE(ink.height, box.height + 1) << t->object().name << " '" << t->text << "'";
                EXPECT_TRUE(ink.x >= 0 && ink.x + ink.width <= w && ink.y >= 0 && ink.y + ink.height <= h)
                    << t->object().name;
                // Counts texts shown at least a fifth larger than their set size, so a size of 20
                // needs 24; the full doubling is not demanded.
                if (t->shownFontSize() >= t->fontSize * 1.2f) ++grown;
                inks.push_back({t->object().name + " '" + t->text + "'", ink});
            }
            // Without a minimum count, a panel that yielded few or no texts would pass the overlap
            // check below.
            EXPECT_GE(inks.size(), 40u);
            EXPECT_GE(grown, 10) << "the larger size reaches the panel";
            // Starting the inner index at i + 1 compares each pair once and no text with itself.
            for (size_t i = 0; i < inks.size(); ++i)
                for (size_t j = i + 1; j < inks.size(); ++j)
                    EXPECT_FALSE(overlap(inks[i].ink, inks[j].ink)) << inks[i].name << " covers " << inks[j].name;
        }
    }
}

TEST(ControlsPanel, TheBicyclePageRebindsTheBicycleAloneAndNamesItsOwnClashes) {
    Garage g;
    openControls(g);
    if (HasFatalFailure()) return;
    Bindings& live = g.runtime->input().bindings;
    EXPECT_EQ(g.text("controlsmenutitle"), "Motorbike controls");
    SceneObject* pedal = g.find("controlskeypedal");
    ASSERT_NE(pedal, nullptr);
    EXPECT_FALSE(pedal->activeInHierarchy()) << "the bicycle's rows wait on their page";
    g.click("controlspagebutton");
    EXPECT_EQ(g.text("controlsmenutitle"), "Bicycle controls");
    EXPECT_EQ(g.text("controlspagebutton"), "Show motorbike");
    EXPECT_EQ(g.text("controlskeypedal"), "W / Up");
    EXPECT_EQ(g.text("controlspadcyclebrake"), "B");

    // E changes gear on the motorbike: no clash, the two never ride together.
    g.click("controlskeypedal");
    g.key(Key::E);
    // Both actions keep E, and the empty notice shows that clashes are looked for within one
    // vehicle's controls.
    EXPECT_EQ(live[Action::Pedal].key, Key::E);
    EXPECT_EQ(live[Action::GearUp].key, Key::E);
    EXPECT_EQ(g.prefs().getString("controls.pedal.key"), "E");
    EXPECT_EQ(g.text("controlsnotice"), "");
    // J is the jump's.
    g.click("controlskeywheelie");
    g.key(Key::J);
    EXPECT_NE(g.text("controlsnotice").find("wheelie and jump share a key on the bicycle"), std::string::npos)
        << g.text("controlsnotice");

    g.click("controlspagebutton");
    EXPECT_EQ(g.text("controlsmenutitle"), "Motorbike controls");
    // Pressed from the motorbike page, yet pedal goes from E back to W: the reset covers both
    // vehicles, not just the page showing.
    g.click("resetcontrolsbutton");
    EXPECT_EQ(live[Action::Pedal].key, Key::W);
}
