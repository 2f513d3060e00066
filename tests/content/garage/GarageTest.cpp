// The garage's menus on the real scene 0: first start, the level window and its first-press
// lock, the records, the ride starts, the keyboard, the reset and out-of-range stored values.
#include <climits>

#include "apps/wheelie/Modes.hpp"
#include "content/garage/Garage.hpp"
#include "content/modes/ModeScenes.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/garage/MenuNavigator.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using engine::Key;
using garagefixture::Garage;

// The fixture starts the garage on an empty store, so what is read here was written by the first
// start. The per-bike keys carry the bike number in front, as in "0chassiscolor1", "7airamount"
// and "19nitropaid". The second half starts the garage again on the same store and compares every
// entry with its earlier value, to catch a default that is written over stored progress.
TEST(GarageFirstStart, AFreshProfileGetsEveryDefaultAndASecondStartWritesNothing) {
    Garage g;
    engine::Store& p = g.prefs();
    EXPECT_EQ(p.getInt("varit"), 1);
    EXPECT_FLOAT_EQ(p.getFloat("0chassiscolor1"), 1.0f);
    EXPECT_FLOAT_EQ(p.getFloat("7airamount"), 1.0f);
    EXPECT_EQ(p.getInt("19nitropaid"), 1);
    EXPECT_FLOAT_EQ(p.getFloat("reaction"), 1.0f);
    EXPECT_FLOAT_EQ(p.getFloat("besttime8"), 666.0f);
    EXPECT_EQ(p.getInt("coinskerroin"), 1);
    EXPECT_EQ(p.getInt("expkerroin"), 1);
    // For "helmet" and "shadow" the presence of the key matters, since a stored 0 has to be told
    // apart from a key that was not written.
    EXPECT_TRUE(p.hasKey("helmet"));
    EXPECT_EQ(p.getInt("garraa"), 1);
    EXPECT_EQ(p.getInt("newplayergarages"), 1);
    EXPECT_TRUE(p.hasKey("shadow"));
    EXPECT_EQ(p.getInt("shadow"), 0);
    const std::string name = p.getString("myname");
    // rfind with position 0 can match at the very start alone, so this is a prefix test. What
    // follows the prefix is left open, and the label is therefore compared with the stored name.
    ASSERT_EQ(name.rfind("Zodirevode", 0), 0u);
    EXPECT_EQ(g.text("nametext"), name);
    // The bike on show left its base values for the next ride.
    EXPECT_EQ(p.getInt("arvospeed"), 70);
    EXPECT_EQ(g.text("onlinetext"), "Online\nLocked");
    EXPECT_FALSE(g.clickable("seriesbuttononline"));

    auto before = p.entries();
    g.reload();
    auto after = p.entries();
    // The loop below walks both lists with one index, so a different size has to stop the test
    // here. The keys must also come back in the same order.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        // The music moves on to its next track with every scene start.
        if (before[i].key == "musa") continue;
        // An entry's type is not looked at. All three value fields are compared, so a key that
        // changed from int to float shows up too.
        EXPECT_EQ(before[i].i, after[i].i) << before[i].key;
        EXPECT_EQ(before[i].f, after[i].f) << before[i].key;
        EXPECT_EQ(before[i].s, after[i].s) << before[i].key;
    }
    EXPECT_TRUE(g.clickable("seriesbuttononline")) << "a later visit leaves the button as the scene has it";
}

// The garage is already scene 0, so the scene index alone can't show that a reset took place. The
// proof is in the store: the 5000 coins are gone, "varit" is 1 again and the name is no longer the
// one set here.
TEST(GarageReset, AsksFirstAndOnAYesStartsOverWithTheFirstRunDefaults) {
    Garage g;
    g.prefs().setInt("coins", 5000);
    g.prefs().setString("myname", "Kalle");
    g.click("settingsbutton");
    g.click("deletebutton");
    EXPECT_TRUE(g.open("deletedialog"));
    EXPECT_EQ(g.text("deletequestion"), "Delete all progress?");
    EXPECT_EQ(g.prefs().getInt("coins"), 5000) << "nothing goes before the answer";
    g.click("deleteno");
    EXPECT_FALSE(g.open("deletedialog"));
    EXPECT_EQ(g.prefs().getInt("coins"), 5000);

    g.click("deletebutton");
    g.click("deleteyes");
    g.frames(3);
    EXPECT_EQ(g.sceneIndex(), 0);
    EXPECT_EQ(g.prefs().getInt("coins"), 0);
    EXPECT_EQ(g.prefs().getInt("varit"), 1) << "the reset garage ran the first-run set-up again";
    EXPECT_NE(g.prefs().getString("myname"), "Kalle");
    EXPECT_EQ(g.text("nametext"), g.prefs().getString("myname"));
}

TEST(GarageLevels, TheFirstPressLocksTheSeriesAndShowsTheHintOnce) {
    Garage g;
    auto hints = [&] {
        int n = 0;
        // A destroyed object can still be in the scene's list, so it is skipped. The prefix match
        // also takes in the "(Clone)" ending of an instantiated hint.
        for (auto& o : g.scene().objects())
            if (!o->destroyed() && o->name.rfind("playerhelper1a", 0) == 0) ++n;
        return n;
    };
    // The key must be absent before the first press and hold 1 after it. That stored 1 is what
    // lets the later visit below open the window with neither hint nor lock.
    EXPECT_FALSE(g.prefs().hasKey("firstpress"));
    g.click("playbutton");
    EXPECT_TRUE(g.open("levelwindow"));
    EXPECT_EQ(g.prefs().getInt("firstpress"), 1);
    for (const char* b : {"seriesbutton2", "seriesbutton3", "seriesbutton4", "seriesbutton5"})
        EXPECT_FALSE(g.clickable(b)) << b;
    EXPECT_TRUE(g.clickable("seriesbutton1"));
    EXPECT_EQ(hints(), 1);
    ASSERT_NE(g.find("playerhelper1a(Clone)"), nullptr);
    EXPECT_EQ(g.find("playerhelper1a(Clone)")->transform().parent(), &g.find("Canvas")->transform());
    // The hint covers neither the button it names nor the window's help line.
    g.frames(1);
    auto rect = [&](const char* name) {
        auto* r = g.find(name)->getComponent<engine::UiRect>();
        return r ? r->screenRect() : engine::Rect{};
    };
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        // Two rectangles are apart when one lies wholly to the left, right, above or below the
        // other. Touching edges count as apart: with a from x 0 to 10 and b starting at 10, 10 <=
        // 10 holds.
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    for (const char* under : {"seriesbutton1", "levelwindowhelp", "levelwindowback"})
        EXPECT_TRUE(apart(rect("playerhelper1a(Clone)"), rect(under))) << "the hint covers " << under;

    g.click("hintok");
    EXPECT_EQ(hints(), 0);
    g.click("levelwindowback");
    EXPECT_FALSE(g.open("levelwindow"));
    g.click("playbutton");
    EXPECT_EQ(hints(), 0) << "the hint comes only the first time";

    // Starting the scene again stands for a later visit on the same store. It sets the buttons
    // back to their scene state, and as "firstpress" is now stored, the press does not lock them
    // again.
    g.reload();
    g.click("playbutton");
    EXPECT_EQ(hints(), 0);
    for (const char* b : {"seriesbutton2", "seriesbutton5"})
        EXPECT_TRUE(g.clickable(b)) << "later visits keep the scene's state";
}

// The limit is inclusive: with "maxlevel" 5, level 5 can be pressed and level 6 cannot. Choosing a
// level stores its number in "maa" and opens the bike selection; the ride itself starts from the
// ride button there.
TEST(GarageLevels, LevelButtonsOpenUpToMaxlevelAndLevelOneStartsItsRide) {
    Garage g;
    g.prefs().setInt("maxlevel", 5);
    g.click("playbutton");
    // On a fresh store the first press on PLAY brings the hint up with the window, so it is
    // answered before the series button is used.
    g.click("hintok");
    g.click("seriesbutton1");
    EXPECT_TRUE(g.open("levelwindow2"));
    EXPECT_EQ(g.text("level100"), "100");
    EXPECT_TRUE(g.clickable("level1"));
    EXPECT_TRUE(g.clickable("level5")) << "maxlevel itself can be chosen";
    EXPECT_FALSE(g.clickable("level6"));

    g.click("level1");
    EXPECT_EQ(g.prefs().getInt("maa"), 1);
    EXPECT_TRUE(g.open("bikeselection"));
    g.click("ridebutton");
    g.frames(1);
    EXPECT_EQ(g.sceneIndex(), 3) << "level 1 rides in scene 3";
    // The ride takes over the bike on show, here bike 0 with the same speed value of 70 that the
    // first start leaves in the store.
    EXPECT_EQ(g.prefs().getInt("mopo"), 0);
    EXPECT_EQ(g.prefs().getInt("arvospeed"), 70);
}

// With no "maxlevel" set by the test, level 1 must still be open, or a new player could not start
// at all.
TEST(GarageLevels, AnEmptyStoreOpensOnlyLevelOne) {
    Garage g;
    g.click("playbutton");
    g.click("hintok");
    g.click("seriesbutton1");
    EXPECT_TRUE(g.clickable("level1"));
    EXPECT_FALSE(g.clickable("level2"));
}

TEST(GarageLevels, TheRideButtonLoadsTheSceneOfTheStoredLevel) {
    struct Case {
        int maa, scene;
    };
    // Levels 1 to 4 each have a scene of their own: 3, 2, 4 and 5. The other values tried, 7, 303
    // and even 0, go to scene 1. The value is written straight to the store and the ride started
    // through the bikes button, so no level button can change it on the way.
    for (Case c : {Case{7, 1}, Case{4, 5}, Case{1, 3}, Case{2, 2}, Case{3, 4}, Case{303, 1}, Case{0, 1}}) {
        // Each case needs its own garage, because the ride button of the case before has left
        // scene 0.
        Garage g;
        g.prefs().setInt("maa", c.maa);
        g.click("bikesbutton");
        g.click("ridebutton");
        g.frames(1);
        EXPECT_EQ(g.sceneIndex(), c.scene) << "maa " << c.maa;
    }
}

TEST(GarageLevels, TheModeMenuShowsItsChoosersAndALockedChallengeDoesNothing) {
    Garage g;
    g.click("modesbutton");
    EXPECT_TRUE(g.open("levelmenu"));
    EXPECT_EQ(g.text("trackdriftleveltext"), "Level 1 /35");
    EXPECT_EQ(g.text("tracklavaleveltext"), "Level 1 /149");
    // Opening the menu stores drift level 1 where nothing was stored. With that value neither the
    // minus nor the plus of the chooser is shown.
    EXPECT_EQ(g.prefs().getInt("maxdriftlevel"), 1);
    EXPECT_FALSE(g.find("driftchooserminus")->activeSelf());
    EXPECT_FALSE(g.find("driftchooserplus")->activeSelf());
    g.click("levuatoggle2");
    EXPECT_EQ(g.prefs().getInt("levua"), 2);
    EXPECT_FALSE(g.clickable("challenge2")) << "a locked challenge";
    auto before = g.prefs().entries().size();
    // The message goes straight to the object, past the button that can't be clicked, so the
    // challenge's own handler has to refuse. A newly written key would raise the entry count, and
    // a started ride would change the scene index.
    g.find("challenge2")->sendMessage("click");
    g.frames(1);
    EXPECT_EQ(g.prefs().entries().size(), before);
    EXPECT_EQ(g.sceneIndex(), 0);

    // Challenge 0 is the lava course from its first level, with the lava chooser reset.
    g.prefs().setInt("maxlavalevel", 7);
    g.click("challenge0");
    g.frames(1);
    EXPECT_EQ(g.prefs().getInt("maa"), 101);
    EXPECT_EQ(g.prefs().getInt("maxlavalevel"), 0);
    EXPECT_EQ(g.sceneIndex(), content::modes::kLavaScene);

    // The lava ride has replaced the garage scene, so the garage is started again before the next
    // button is looked up. The drift ride then stores 301 for level 1.
    g.reload();
    g.click("modesbutton");
    g.click("driftchooserride");
    g.frames(1);
    EXPECT_EQ(g.prefs().getInt("maa"), 301);
    EXPECT_EQ(g.sceneIndex(), 1) << "drift levels ride in the ride scene";
}

// Every mode `--mode NAME` knows has its button in the garage, and the button starts the same
// ride: the same scene, and the same "maa", "mopo" and "dailyevent" stored.
TEST(GarageLevels, EveryModeButtonStartsWhatTheModeOptionStarts) {
    // Both sides start from the same store contents: prepareMode works on a copy, the button on
    // the garage's own store. Taking the names from modeNames() means a newly added mode is
    // checked too, and fails here until its button exists.
    for (const std::string& name : wheelie::modeNames()) {
        SCOPED_TRACE(name);
        Garage g;
        g.prefs().setInt("unlocked3", 1);
        // Bike 3 differs from bike 0, which a fresh garage shows, so a button that ignores the
        // bike on show gives a different "mopo". It is unlocked first, and put on show again after
        // the reload.
        g.showBike(3);
        g.reload(); // the online button is locked on the very first visit only
        g.showBike(3);
        const int bike = g.bikeOnShow();
        // What the option stores, on a store like the garage's.
        auto expected = engine::makeMemoryStore();
        expected->replaceAll(g.prefs().entries());
        const wheelie::ModeDef* mode = wheelie::findMode(name);
        ASSERT_NE(mode, nullptr);
        // A bicycle mode is given -1 in place of the bike on show. The returned scene is the one
        // the button has to reach.
        const int scene = wheelie::prepareMode(*expected, *mode, mode->bicycle ? -1 : bike);

        g.click("modesbutton");
        // Two modes have buttons outside the naming pattern. Any other name is put after "mode",
        // so a new mode needs a button named that way or a case of its own here.
        const std::string button = name == "lava"     ? "lavachooserride"
                                   : name == "online" ? "seriesbuttononline"
                                                      : "mode" + name;
        g.clickOnly(button);
        for (const char* key : {"maa", "mopo", "dailyevent"})
            EXPECT_EQ(g.prefs().getInt(key), expected->getInt(key)) << key;
        g.frames(2);
        EXPECT_EQ(g.sceneIndex(), scene);
    }
}

// Missing values show in three ways: the drift record as 0, the other distances and the speed with
// no digits, and the times as a dash.
TEST(GarageRecords, AnEmptyStoreShowsNoDigitsAndTheDashes) {
    Garage g;
    g.click("recordsbutton");
    EXPECT_TRUE(g.open("mystatswindow"));
    EXPECT_EQ(g.text("driftingrecord"), "Drifting record: 0M.");
    EXPECT_EQ(g.text("wheelie record"), "Wheelie record: M.");
    EXPECT_EQ(g.text("endo record"), "Endo record: M.");
    EXPECT_EQ(g.text("max wheeliespeed"), "Max wheelie speed: Km/h");
    EXPECT_EQ(g.text("total wheelie"), "Total wheelies: KM.");
    EXPECT_EQ(g.text("time record4"), "City challenge Record: -");
    EXPECT_EQ(g.text("time record5"), "Timeattack: -");
    EXPECT_EQ(g.text("time record3"), "Lava Challenge Record: -");
    EXPECT_EQ(g.text("time record6"), "Checkpoints: -");
    g.click("mystatswindowback");
    EXPECT_FALSE(g.open("mystatswindow"));

    // The window is closed while the values change and then opened again, so the texts must be
    // made anew on opening. 123.6 shows as 124, which is rounding; cutting off the fraction would
    // give 123.
    g.prefs().setFloat("myrecord", 123.6f);
    g.prefs().setInt("driftmeter", 42);
    g.prefs().setInt("timeattack", 0);
    g.click("recordsbutton");
    EXPECT_EQ(g.text("wheelie record"), "Wheelie record: 124M.");
    EXPECT_EQ(g.text("driftingrecord"), "Drifting record: 42M.");
    EXPECT_EQ(g.text("time record5"), "Timeattack:  S.") << "present but 0: no digits";
}

TEST(GarageKeyboard, TabMovesEnterPressesEscapeGoesBack) {
    Garage g;
    auto* nav = g.find("Canvas")->getComponent<game::MenuNavigator>();
    ASSERT_NE(nav, nullptr);
    g.key(Key::Tab);
    ASSERT_NE(nav->focused(), nullptr);
    // Down from the top of the main menu until the records button has the highlight.
    nav->focus(g.find("playbutton")->getComponent<engine::Selectable>());
    // Seven steps lead from the play button to the records button. A button added or removed
    // between them changes this count.
    for (int i = 0; i < 7; ++i) g.key(Key::Down);
    ASSERT_EQ(nav->focused(), g.find("recordsbutton")->getComponent<engine::Selectable>());
    g.key(Key::Return);
    EXPECT_TRUE(g.open("mystatswindow"));
    g.key(Key::Escape);
    EXPECT_FALSE(g.open("mystatswindow")) << "Escape pressed the window's back button";
    // Behind the level window the main menu cannot be reached.
    g.click("playbutton");
    g.click("hintok");
    // The loop would also pass on an empty list. The flag makes sure the window's own back button
    // is among the widgets that can be reached.
    bool back = false;
    for (engine::Selectable* s : nav->reachable()) {
        EXPECT_NE(s->object().name, "playbutton");
        back = back || s->object().name == "levelwindowback";
    }
    EXPECT_TRUE(back);
}

// A new player who only presses Enter: PLAY is highlighted from the start, and once the ride's
// panels cover it the highlight follows to their main button instead of staying behind them.
TEST(GarageKeyboard, EnterAloneGoesFromPlayToTheRide) {
    Garage g;
    auto* nav = g.find("Canvas")->getComponent<game::MenuNavigator>();
    g.frames(1);
    // No key has been pressed yet: one frame after the start the highlight must already be on
    // PLAY, or Enter would have nothing to press.
    ASSERT_EQ(nav->focused(), g.find("playbutton")->getComponent<engine::Selectable>());
    g.key(Key::Return);
    g.frames(1);
    ASSERT_NE(nav->focused(), nullptr);
    auto reach = nav->reachable();
    EXPECT_NE(std::find(reach.begin(), reach.end(), nav->focused()), reach.end())
        << "the highlight is on a widget one can reach";
    EXPECT_NE(nav->focused()->object().name, "playbutton");
}

TEST(GarageBadStore, OutOfRangeValuesShowTheNearestValidState) {
    auto store = engine::makeMemoryStore();
    store->setInt("mopo", 99);
    store->setInt("13parts3", 9);
    store->setInt("unlocked13", 1);
    store->setInt("mopo13motor", -4);
    store->setInt("mopo13motorpaid", -4);
    // The store is filled before it is handed over, so the garage's very first start already meets
    // the bad values.
    Garage g(std::move(store));
    EXPECT_EQ(g.bikeOnShow(), 13) << "the last bike of the table";
    EXPECT_EQ(g.text("globalname"), "Pipsqueak 50");
    // The exhaust's option 9 shows as option 5, on the bike and in the parts row.
    engine::SceneObject* bike = g.scene().find("mopo33");
    ASSERT_NE(bike, nullptr);
    engine::Transform* pipe = bike->transform().findInDescendants("putkenpaikka");
    ASSERT_NE(pipe, nullptr);
    // Children count from 0 and options from 1, so option 5 is child 4. Child 0, the first option,
    // must be off.
    EXPECT_TRUE(pipe->getChild(4)->object().activeSelf());
    EXPECT_FALSE(pipe->getChild(0)->object().activeSelf());
    g.click("customisebutton");
    g.click("openupgradesmenu");
    // The stored motor level of -4 shows as 1, the lowest step, and the minus button is hidden
    // because there is nothing below it.
    EXPECT_EQ(g.childText("upgradeMotor", "level"), "1 / 10");
    EXPECT_FALSE(g.find("upgradeMotor")->transform().find("minus")->object().activeSelf());
}

// A full round trip through the real buttons: garage, ride, pause menu and garage again. Coins
// written to the store during the ride must show in the garage afterwards.
TEST(GarageRide, LevelOneFromTheGarageAndBackWithTheCoins) {
    Garage g;
    g.click("playbutton");
    g.click("hintok");
    g.click("seriesbutton1");
    g.click("level1");
    g.click("ridebutton");
    g.frames(1);
    ASSERT_EQ(g.sceneIndex(), 3);
    g.frames(90); // the ride's bike is live after its look-ups
    ASSERT_NE(g.scene().find("mopo"), nullptr);
    g.prefs().setInt("coins", 1234); // what the ride paid out

    // A mouse player's first click on the ride brings the touch buttons in.
    g.runtime->input().pointerDown(0, {640, 300});
    g.frames(1);
    // Press and release are put in separate frames, so the ride sees the pointer held for a frame
    // before it goes up.
    g.runtime->input().pointerUp(0, {640, 300});
    g.frames(1);
    g.click("pausebutton");
    g.click("garagebutton");
    g.frames(1);
    ASSERT_EQ(g.sceneIndex(), 0);
    g.frames(70); // the coin counter writes after a second
    // The counter groups thousands with a space, so 1234 reads "1 234".
    EXPECT_EQ(g.text("coins"), "1 234");
    EXPECT_EQ(g.bikeOnShow(), 0);
    EXPECT_NE(g.scene().find("mopo33"), nullptr);
}
