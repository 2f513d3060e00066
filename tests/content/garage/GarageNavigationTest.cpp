// Moving about the garage as a player does: Home from any depth, Escape one level back, the
// highlight back on the button that opened a window, the quit question, the safe answer first
// on the questions that destroy something, and the shade under the top window.
#include <string>
#include <vector>

#include "content/bikemodels/Bikes.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/garage/MenuNavigator.hpp"
#include "game/garage/WindowDimmer.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using engine::Key;
using garagefixture::Garage;

namespace {

game::MenuNavigator* nav(Garage& g) { return g.find("Canvas")->getComponent<game::MenuNavigator>(); }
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

TEST(GarageNavigation, TheBackButtonsStayWhileAWindowTheyCameUpForIsOpen) {
    struct Case {
        std::vector<const char*> path;
        bool upAfterEscape;
    };
    const Case cases[] = {
        {{"recordsbutton"}, false},
        {{"modesbutton"}, false},
        {{"achievementsbutton"}, false},
        {{"playbutton", "seriesbutton2"}, true}, // the modes over the level window: back to it
        {{"playbutton", "seriesbutton1", "level1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.back());
        Garage g;
        g.prefs().setInt("firstpress", 1);
        for (const char* b : c.path) enter(g, b);
        ASSERT_TRUE(backButtonsUp(g));
        g.key(Key::Escape);
        g.frames(1);
        EXPECT_EQ(backButtonsUp(g), c.upAfterEscape);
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
    // Quitting loses nothing (every change is stored as it is made): Enter answers Quit, as a
    // desktop game's quit question does, and Escape is No.
    EXPECT_EQ(focusedName(g), "quityes");
    g.key(Key::Escape);
    g.frames(1);
    EXPECT_FALSE(g.open("quitmenu")) << "Escape is No";
    EXPECT_FALSE(g.runtime->quitRequested());

    // The home menu's own Quit asks the same; Enter on Cancel stays.
    g.click("quitbutton");
    ASSERT_TRUE(g.open("quitmenu"));
    enter(g, "quitno");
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
            // After the mouse the first Enter only shows the highlight.
            for (int i = 0; i < (mouse ? 2 : 1); ++i) g.key(Key::Return);
            g.frames(2);
            EXPECT_FALSE(g.open(c.dialog)) << "Enter answered Cancel";
            EXPECT_EQ(focusedName(g), c.button) << "back on the button that asked";
            // Enter after Enter only asks again and cancels again.
            for (int i = 0; i < 5; ++i) g.key(Key::Return);
            g.frames(2);
            EXPECT_EQ(g.prefs().getInt("coins"), 5000) << "Enter alone wiped or sold";
            EXPECT_EQ(g.prefs().getInt("unlocked1"), 1);
        }
    }
}

TEST(GarageNavigation, TheShadeLiesRightUnderTheTopWindowAndBlocksWhatIsBelow) {
    Garage g;
    engine::SceneObject* shade = g.find("windowshade");
    ASSERT_NE(shade, nullptr);
    auto* dim = shade->getComponent<game::WindowDimmer>();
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

TEST(GarageLevelWindow, ALevelTooFastForTheBikeSaysSoAndNamesOneThatCan) {
    auto name = [](int bike) { return std::string(content::bikeStats(bike).name); };
    struct Case {
        int maa, bike;
        std::string need;  // "levelneed" starts so
        std::string check; // "levelbikecheck" starts so ("" for none)
    };
    const Case cases[] = {
        {16, 0, "Level 16: a twelve o'clock wheelie faster than 100 km/h",
         name(0) + " is too slow: its wheelies top out at 65 km/h. " + name(2) + " can (105 km/h)."},
        {8, 0, "Level 8: a wheelie faster than 100 km/h", name(0) + " is too slow"},
        // Owned bikes come first, however dear.
        {8, 6, "Level 8", name(6) + " can: its wheelies go up to 150 km/h."},
        {26, 2, "Level 26: an endo faster than 100 km/h", name(2) + " can: its endos go up to 110 km/h."},
        // None owned is fast enough: the cheapest that is, with its price.
        {74, 6, "Level 74: a twelve o'clock wheelie faster than 190 km/h",
         name(6) + " is too slow: its wheelies top out at 150 km/h. " + name(11) + " can (195 km/h, 350 000 coins)."},
        {1, 0, "Level 1: wheelie 50 m over the ride", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maa);
        Garage g;
        g.prefs().setInt("firstpress", 1);
        g.prefs().setInt("maxlevel", 80);
        g.prefs().setInt("unlocked6", 1);
        g.prefs().setInt("unlocked2", 1);
        g.prefs().setInt("coins", 1000000);
        if (c.bike) g.showBike(c.bike);
        g.click("playbutton");
        g.click("seriesbutton1");
        g.click("level" + std::to_string(c.maa));
        ASSERT_TRUE(g.open("bikeselection"));
        g.frames(1);
        EXPECT_EQ(g.text("levelneed").rfind(c.need, 0), 0u) << g.text("levelneed");
        const std::string check = g.text("levelbikecheck");
        if (!c.check.empty()) EXPECT_EQ(check.rfind(c.check, 0), 0u) << check;
        else EXPECT_EQ(check, "");
    }
    // Buying the bike the line names makes the same level fine.
    Garage g;
    g.prefs().setInt("firstpress", 1);
    g.prefs().setInt("maxlevel", 16);
    g.prefs().setInt("coins", 30000);
    g.click("playbutton");
    g.click("seriesbutton1");
    g.click("level16");
    g.click("bike2");
    g.frames(1);
    EXPECT_EQ(g.text("levelbikecheck"), name(2) + " can: its wheelies go up to 105 km/h.");
    EXPECT_EQ(g.childText("bikeentry2", "mark"), "Chosen");
    EXPECT_EQ(g.childText("bikeentry2", "price"), "") << "a bought bike shows no price";
    EXPECT_EQ(g.childText("bikeentry0", "mark"), "Owned");
    EXPECT_EQ(g.childText("bikeentry3", "mark"), "");
    // ... and the grid, back under it, no longer marks level 16 as too fast.
    g.click("bikeselectionback");
    g.frames(1);
    auto colour = [&](const char* level) {
        return g.find(level)->transform().find("number")->object().getComponent<engine::Text>()->color;
    };
    EXPECT_EQ(colour("level16"), engine::Color::white());
}

TEST(GarageLevelWindow, LockedLevelsLookLockedAndAClickSaysHowToOpenThem) {
    Garage g;
    g.prefs().setInt("firstpress", 1);
    g.prefs().setInt("maxlevel", 9);
    g.click("playbutton");
    g.click("seriesbutton1");
    g.frames(1);
    auto number = [&](const std::string& level) {
        return g.find(level)->transform().find("number")->object().getComponent<engine::Text>();
    };
    EXPECT_EQ(number("level9")->color, engine::Color::white());
    EXPECT_LT(number("level10")->color.a, 0.5f) << "a locked level's number is greyed";
    EXPECT_NE(number("level8")->color, number("level7")->color) << "level 8 is orange: too fast for the Duke";
    // A locked button takes no press, but a click on it is answered.
    engine::SceneObject* o = g.find("level37");
    const engine::Rect r = o->getComponent<engine::UiRect>()->screenRect();
    const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    g.runtime->input().pointerDown(0, at);
    g.frames(1);
    g.runtime->input().pointerUp(0, at);
    g.frames(1);
    EXPECT_EQ(g.text("levelgridinfo"),
              "Level 37 is locked: levels open one at a time. Finish level 9 to open level 10.");
    EXPECT_FALSE(g.open("bikeselection"));
    EXPECT_NE(g.prefs().getInt("maa"), 37);
}

TEST(GarageLevelWindow, TheLockedChallengeAndOnlineSayHowToOpen) {
    Garage g; // a first visit: online is locked
    g.click("modesbutton");
    EXPECT_EQ(g.childText("seriesbuttononline", "onlinetext"), "Online\nLocked");
    EXPECT_NE(g.text("onlinenote"), "");
    EXPECT_EQ(g.text("challenge2note"), "Finish level 10 to open it");
    EXPECT_FALSE(g.clickable("challenge2"));
    g.prefs().setInt("maxlevel", 11);
    g.reload();
    g.click("modesbutton");
    EXPECT_EQ(g.text("onlinenote"), "") << "the second visit opens online";
    EXPECT_TRUE(g.clickable("seriesbuttononline"));
    EXPECT_TRUE(g.clickable("challenge2")) << "level 10 finished";
    EXPECT_EQ(g.text("challenge2note"), "");
    g.clickOnly("challenge2");
    EXPECT_EQ(g.prefs().getInt("maa"), 103);
}
