// Moving about the garage as a player does: Home from any depth, Escape one level back, the
// highlight back on the button that opened a window, the quit question, the safe answer first
// on the questions that destroy something, and the shade under the top window.
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/garage/menunavigator.hpp"
#include "game/garage/windowdimmer.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using engine::Key;
using garagefixture::Garage;

namespace {

game::menunavigator* nav(Garage& g) { return g.find("Canvas")->getComponent<game::menunavigator>(); }
engine::Selectable* widget(Garage& g, const std::string& name) {
    engine::SceneObject* o = g.find(name);
    return o ? o->getComponent<engine::Selectable>() : nullptr;
}
std::string focusedName(Garage& g) {
    engine::Selectable* s = nav(g)->focused();
    return s ? s->object().name : "<none>";
}
// The keyboard's way: highlight the button, Enter.
void enter(Garage& g, const std::string& name) {
    ASSERT_NE(widget(g, name), nullptr) << name;
    nav(g)->focus(widget(g, name));
    g.key(Key::Return);
    g.frames(1);
}
bool backButtonsUp(Garage& g) {
    return g.find("primarybackbutton")->activeSelf() || g.find("primarybackbutton2")->activeSelf();
}
// Somewhere past the first-press hint, with the level grid and the bike list open over it.
void toTheBikeList(Garage& g) {
    g.prefs().setInt("firstpress", 1);
    g.click("playbutton");
    g.click("seriesbutton1");
    g.click("level1");
    ASSERT_TRUE(g.open("bikeselection"));
}

} // namespace

TEST(GarageNavigation, HomeAndTheArrowCloseEveryWindowAndGoThemselves) {
    for (const char* home : {"primarybackbutton", "primarybackbutton2"}) {
        SCOPED_TRACE(home);
        Garage g;
        toTheBikeList(g);
        EXPECT_TRUE(backButtonsUp(g));
        g.click(home);
        for (const char* w : {"bikeselection", "levelwindow2", "levelwindow"}) EXPECT_FALSE(g.open(w)) << w;
        EXPECT_FALSE(backButtonsUp(g)) << "on the home screen there is nowhere to go back to";
        g.click("playbutton"); // the home menu is reachable again
        EXPECT_TRUE(g.open("levelwindow"));
        EXPECT_TRUE(backButtonsUp(g));
        // The level window's own Back is home as well.
        g.click("levelwindowback");
        EXPECT_FALSE(g.open("levelwindow"));
        EXPECT_FALSE(backButtonsUp(g));
    }
}

TEST(GarageNavigation, EscapeGoesBackOneLevelAndTheHighlightToTheOpener) {
    struct Case {
        std::vector<const char*> path; // pressed with Enter, in order
        const char* left;              // open before Escape, closed after
        const char* back;              // open after Escape ("" for the home screen)
    };
    const Case cases[] = {
        {{"customisebutton", "openupgradesmenu"}, "upgradeskehys", "kustompohja"},
        {{"customisebutton", "openpartsmenu"}, "partsmenu", "kustompohja"},
        {{"customisebutton", "openpaintmenu"}, "paintmenu", "kustompohja"},
        {{"customisebutton", "opensellmenu"}, "sellmenu", "kustompohja"},
        {{"customisebutton", "openhelmetmenu"}, "drivermenu", "kustompohja"},
        {{"customisebutton"}, "kustompohja", ""},
        {{"statsbutton"}, "statspohja", ""},
        {{"recordsbutton"}, "mystatswindow", ""},
        {{"playbutton", "seriesbutton1"}, "levelwindow2", "levelwindow"},
        {{"playbutton", "seriesbutton1", "level1"}, "bikeselection", "levelwindow2"},
        {{"playbutton"}, "levelwindow", ""},
        {{"settingsbutton", "deletebutton"}, "deletedialog", "settingsmenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Garage g;
        g.prefs().setInt("firstpress", 1);
        g.prefs().setInt("unlocked1", 1);
        g.showBike(1); // a bike that can be sold
        for (const char* b : c.path) enter(g, b);
        ASSERT_TRUE(g.open(c.left));
        g.key(Key::Escape);
        g.frames(1);
        EXPECT_FALSE(g.open(c.left));
        if (*c.back) EXPECT_TRUE(g.open(c.back));
        else EXPECT_FALSE(g.open("kustompohja") || g.open("statspohja") || g.open("levelwindow"));
        EXPECT_EQ(focusedName(g), c.path.back()) << "the highlight is back on what opened the window";
    }
}

TEST(GarageNavigation, EscapeAtHomeAsksQuitAndOnlyYesQuits) {
    Garage g;
    EXPECT_FALSE(g.open("quitmenu"));
    g.key(Key::Escape);
    g.frames(1);
    ASSERT_TRUE(g.open("quitmenu"));
    EXPECT_EQ(g.text("quitquestion"), "Quit?");
    EXPECT_EQ(focusedName(g), "quitno") << "the question opens on its safe answer";
    g.key(Key::Escape);
    g.frames(1);
    EXPECT_FALSE(g.open("quitmenu")) << "Escape is No";
    EXPECT_FALSE(g.runtime->quitRequested());

    // The home menu's own Quit asks the same; Enter on the highlighted Cancel stays.
    g.click("quitbutton");
    ASSERT_TRUE(g.open("quitmenu"));
    g.key(Key::Return); // after the mouse, the first Enter shows the highlight
    g.key(Key::Return);
    g.frames(1);
    EXPECT_FALSE(g.open("quitmenu"));
    EXPECT_FALSE(g.runtime->quitRequested());

    g.key(Key::Escape);
    g.frames(1);
    enter(g, "quityes");
    EXPECT_TRUE(g.runtime->quitRequested());
}

TEST(GarageNavigation, DeleteAndSellOpenOnCancelSoEnterWipesNothing) {
    struct Case {
        const char* customise; // the panel the button sits in is opened by this
        const char* button;
        const char* dialog;
        const char* cancel;
    };
    for (Case c : {Case{"settingsbutton", "deletebutton", "deletedialog", "deleteno"},
                   Case{"customisebutton", "opensellmenu", "sellmenu", "sellmenuback"}}) {
        for (bool mouse : {false, true}) {
            SCOPED_TRACE(std::string(c.dialog) + (mouse ? " by mouse" : " by keys"));
            Garage g;
            g.prefs().setInt("coins", 5000);
            g.prefs().setInt("unlocked1", 1);
            g.showBike(1);
            g.click(c.customise);
            if (mouse) g.click(c.button);
            else enter(g, c.button);
            ASSERT_TRUE(g.open(c.dialog));
            g.frames(1);
            EXPECT_EQ(focusedName(g), c.cancel);
            for (int i = 0; i < 3; ++i) g.key(Key::Return);
            g.frames(2);
            EXPECT_EQ(g.prefs().getInt("coins"), 5000) << "Enter alone wiped or sold";
            EXPECT_EQ(g.prefs().getInt("unlocked1"), 1);
            EXPECT_FALSE(g.open(c.dialog));
        }
    }
}

TEST(GarageNavigation, TheShadeLiesRightUnderTheTopWindowAndBlocksWhatIsBelow) {
    Garage g;
    engine::SceneObject* shade = g.find("windowshade");
    ASSERT_NE(shade, nullptr);
    auto* dim = shade->getComponent<game::windowdimmer>();
    EXPECT_EQ(dim->topWindow(), nullptr);
    EXPECT_FALSE(g.open("windowshade"));
    toTheBikeList(g);
    g.frames(1);
    ASSERT_EQ(dim->topWindow(), g.find("bikeselection"));
    EXPECT_TRUE(g.open("windowshade"));
    EXPECT_EQ(shade->transform().siblingIndex() + 1, g.find("bikeselection")->transform().siblingIndex());
    g.click("bikeselectionback");
    g.frames(1);
    EXPECT_EQ(dim->topWindow(), g.find("levelwindow2"));
    EXPECT_EQ(shade->transform().siblingIndex() + 1, g.find("levelwindow2")->transform().siblingIndex());
    g.click("primarybackbutton");
    g.frames(1);
    EXPECT_FALSE(g.open("windowshade"));
}
