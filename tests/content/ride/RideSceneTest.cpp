// The ride scene as the ride behaviours expect it: the named objects, the ride start's track and
// bike, and the controls bound to the camera and the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/bikemodels/Bikes.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Light.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SponsorReel.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/bike/BikeCamera.hpp"
#include "game/bike/gyro.hpp"
#include "game/progress/EndScreen.hpp"
#include "game/progress/bikespawn.hpp"
#include "game/progress/restart.hpp"
#include "tests/content/ride/RideFixture.hpp"

using namespace engine;

namespace {

// Stands beside the camera's behaviours and records what the buttons send to the camera.
class CameraProbe : public Behaviour {
public:
    // Calls in the order they arrive, each as the handler's name, a space and its argument. Tests
    // compare the whole list, so a repeated, missing or swapped call fails them.
    std::vector<std::string> calls;
    // The cast drops the fraction, so 1.0f is recorded as "BikeAccelForward 1" and not "1.000000".
    // A value between -1 and 1 would be recorded as 0, the same as a release.
    void BikeAccelForward(float v) { calls.push_back("BikeAccelForward " + std::to_string(static_cast<int>(v))); }
    void BikeAccelBack(float v) { calls.push_back("BikeAccelBack " + std::to_string(static_cast<int>(v))); }
    void RestBike() { calls.push_back("RestBike"); }
    void BikeStuntnew(const std::string& n) { calls.push_back("BikeStuntnew " + n); }
    const MessageTable* messages() const override {
        // Built once, on the first call, and shared by every probe. It must be static because the
        // caller gets its address. The strings are what a sender names, so each must match the
        // message a button sends, letter for letter.
        static const MessageTable t = Messages<CameraProbe>()
                                          .on("BikeAccelForward", &CameraProbe::BikeAccelForward)
                                          .on("BikeAccelBack", &CameraProbe::BikeAccelBack)
                                          .on("RestBike", &CameraProbe::RestBike)
                                          .on("BikeStuntnew", &CameraProbe::BikeStuntnew)
                                          .table;
        return &t;
    }
};

// Gives each test a world of its own, on level 1 with bike 0, already loaded and two frames old.
// Whatever a test changes in the scene or the store is gone for the next one.
struct RideScene : ::testing::Test {
    std::unique_ptr<Runtime> world = ridefixture::rideWorld(1);
    // A failed load ends SetUp with a fatal failure, and the test body is then not run, so the
    // bodies can use the scene without checking it again.
    void SetUp() override {
        ASSERT_TRUE(world->scenes().loadNow(1));
        world->runFrames(2);
    }
    SceneObject* find(const char* name) { return world->scene().findAny(name); }
    // Presses and releases a key with a frame after each change. Without the frame in between, the
    // release would overwrite the press before the world had run, and nothing would see the key go
    // down.
    void tap(Key k) {
        world->input().setKey(k, true);
        world->runFrames(1);
        world->input().setKey(k, false);
        world->runFrames(1);
    }
};

} // namespace

TEST(RideScenes, OneToFiveAreRegisteredByName) {
    auto world = ridefixture::rideWorld(1);
    const char* names[] = {"ride", "ride2", "ride3", "ride4", "ride5"};
    // Scene numbers start at 1 and the array at 0, so scene 3 is checked against names[2],
    // "ride3". Both the number and the name have to lead to the same scene.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(world->scenes().has(i)) << i;
        EXPECT_EQ(world->scenes().indexOf(names[i - 1]), i);
    }
    for (const char* t : {"endless", "endless2", "endless3", "endless4", "endless5", "endless6", "ride/coinprefab",
                          "ride/coinprefab2", "ride/loading", "ride/explosion", "ride/tutorial1", "ride/tutorial2",
                          "ride/tutorial3", "ride/tutorial4", "ride/tutorial4b", "ride/tutorial5"})
        EXPECT_TRUE(world->templates().has(t)) << t;
}

TEST_F(RideScene, HoldsEveryObjectTheRideLooksUp) {
    const char* names[] = {"Canvas",       "spawnplace",   "tutopaikka",        "timetogold",  "timetogold2",
                           "timetogold3",  "coins",        "current wheelie",   "tracktarget", "tracktarget2",
                           "speedslider",  "angleslider1", "stuntplace3a",      "Accel",       "Brake",
                           "accelplace",   "Brakeplace",   "accel2place",       "Brake2place", "stuntplacea1",
                           "stuntplacea2", "layouttext",   "gamemenu",          "menuinfoa",   "menurestarttext",
                           "menu",         "menutext",     "refillwindow",      "gasbutton",   "restart",
                           "sound1",       "Main Camera",  "Directional Light", "bikespawn",   "endless",
                           "mopo"};
    // EXPECT rather than ASSERT, so one run lists every name that is absent instead of ending at
    // the first.
    for (const char* n : names) EXPECT_NE(find(n), nullptr) << n;

    // What the behaviours reach inside those objects.
    struct Has {
        const char* name;
        bool ok;
    };
    SceneObject* angle = find("angleslider1");
    // The fill image is the first child of the bar's second child. Each step is tested before the
    // next is taken, so a bar built differently leaves fill null and shows up as a failed check
    // below.
    Transform* fill = angle && angle->transform().getChild(1) ? angle->transform().getChild(1)->getChild(0) : nullptr;
    SceneObject* cam = find("Main Camera");
    SceneObject* stunts = find("stuntplace3a");
    int trickButtons = 0;
    // Counts the buttons among the panel's first five children. Without a panel the loop does not
    // run and the count stays 0. The order of these children matters too: the trick test reaches
    // them by the same indices.
    for (int i = 0; stunts && i < 5; ++i)
        if (Transform* c = stunts->transform().getChild(i); c && c->object().getComponent<Button>()) ++trickButtons;
    // All the conditions are worked out while the array is built; the loop after it only reports
    // the stored results, under readable names.
    const Has checks[] = {
        {"angle bar fill image", fill && fill->object().getComponent<UiImage>()},
        {"speed bar", find("speedslider") && find("speedslider")->getComponent<Slider>()},
        {"five trick buttons", trickButtons == 5},
        {"camera follows and tilts", cam && cam->getComponent<game::BikeCamera>() && cam->getComponent<game::gyro>()},
        {"speed text bound", cam && cam->getComponent<game::BikeCamera>()->bikeUI.speedText.get() != nullptr},
        {"sound player", find("sound1") && find("sound1")->getComponent<AudioSource>()},
        {"light casts shadows", find("Directional Light")->getComponent<Light>()->shadows != LightShadows::None},
        {"menu handlers",
         find("gamemenu")->getComponent<game::gamemenu>() && find("restart")->getComponent<game::restart>()},
        {"restart label", find("menurestarttext")->getComponent<Text>() != nullptr},
        {"time table on the ride start",
         find("bikespawn")->getComponent<game::bikespawn>()->haasterataajat.size() == 999},
    };
    for (const Has& c : checks) EXPECT_TRUE(c.ok) << c.name;
}

// A waiting menu is not inactive but parked at local x 9990. The level-complete panel is a child
// of the game menu and has its own 9990, so bringing the menu in for a pause still leaves the
// panel far to the side.
TEST_F(RideScene, MenusWaitOffScreenWithTheirPanelsInPlace) {
    SceneObject* menu = find("gamemenu");
    EXPECT_EQ(menu->transform().localPosition().x, 9990);
    // Guards getChild(1) below, which needs a second child.
    ASSERT_GE(menu->transform().childCount(), 2);
    Transform* complete = menu->transform().getChild(1);
    EXPECT_EQ(complete->localPosition().x, 9990) << "the level-complete panel is shown only by a win";
    EXPECT_NE(complete->findInDescendants("menuinfoa"), nullptr);
    for (const char* hidden : {"menu", "refillwindow"})
        EXPECT_EQ(find(hidden)->transform().localPosition().x, 9990) << hidden;
}

TEST_F(RideScene, RestartButtonRestartsTheLevelsScene) {
    // Level 1 restarts in scene 3.
    find("restartbutton")->getComponent<Button>()->click();
    // The active scene is read only after a frame has run, so a load put off to the next frame
    // still counts. The fixture loaded scene 1, so a 3 here can only come from the click.
    world->runFrames(1);
    EXPECT_EQ(world->scenes().activeIndex(), 3);
}

TEST_F(RideScene, KeysReachTheCameraThroughTheButtons) {
    auto* probe = find("Main Camera")->addComponent<CameraProbe>();
    struct Case {
        Key key;
        std::vector<std::string> calls;
    };
    // The first entry of each list must arrive while the key is down, the full list by the time it
    // is up. Right gives 1 when pressed and 0 when released; R sends its one call on the press and
    // nothing on the release.
    const Case cases[] = {
        {Key::Right, {"BikeAccelForward 1", "BikeAccelForward 0"}},
        {Key::D, {"BikeAccelForward 1", "BikeAccelForward 0"}},
        {Key::Left, {"BikeAccelBack -1", "BikeAccelBack 0"}},
        {Key::A, {"BikeAccelBack -1", "BikeAccelBack 0"}},
        {Key::R, {"RestBike"}},
    };
    for (const Case& c : cases) {
        // The probe lives through all the cases, so its list is emptied to keep one key's calls
        // out of the next comparison.
        probe->calls.clear();
        world->input().setKey(c.key, true);
        world->runFrames(1);
        // Has to be fatal, as front() on an empty vector is undefined.
        ASSERT_FALSE(probe->calls.empty());
        EXPECT_EQ(probe->calls.front(), c.calls.front()) << "held";
        world->input().setKey(c.key, false);
        world->runFrames(1);
        EXPECT_EQ(probe->calls, c.calls);
    }
}

TEST_F(RideScene, ThrottleKeyReachesTheRealCameraHandler) {
    // The camera's own handler writes the bike's throttle; without a bike controller it must not
    // fall over, and the binding still carries the value it was given.
    auto* accel = find("Accel")->getComponent<Button>();
    world->input().setKey(Key::Right, true);
    world->runFrames(1);
    EXPECT_TRUE(accel->held());
    world->input().setKey(Key::Right, false);
    world->runFrames(1);
    EXPECT_FALSE(accel->held());
}

TEST_F(RideScene, TrickButtonsPassTheirNumbersOnceShown) {
    auto* probe = find("Main Camera")->addComponent<CameraProbe>();
    tap(Key::Num4);
    EXPECT_TRUE(probe->calls.empty()) << "hidden trick buttons take no keys";
    Transform& panel = find("stuntplace3a")->transform();
    // Switches on the buttons themselves, not the panel, since each one is hidden on its own.
    for (int i = 0; i < 5; ++i) panel.getChild(i)->object().setActive(true);
    tap(Key::Num4);
    tap(Key::Num3);
    tap(Key::Num1);
    // The number sent is one less than the key: Num4 sends 3 and Num1 sends 0. The parentheses
    // around the type keep the commas within the braces from splitting the macro's arguments,
    // since the preprocessor does not group by braces.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"BikeStuntnew 3", "BikeStuntnew 2", "BikeStuntnew 0"}));
}

// The manual gears are expert mode's, and not on bikes 0, 23 and 25; otherwise the bike shifts
// by itself and the gear keys do nothing.
TEST(RideGears, GearKeysShiftTheBikeOnlyInExpertMode) {
    // The first case has both conditions met. Each of the others breaks just one, the mode or the
    // bike, so a failure tells which condition was ignored.
    struct Case {
        int expert, bike;
        bool shifts;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        auto world = ridefixture::rideWorld(1, c.bike);
        // Stored before the scene loads, so that code reading the mode at the ride's start finds
        // this case's value.
        world->prefs().setInt("expertmode", c.expert);
        if (c.bike != 0) world->templates().add(std::string(content::bikeAssetPath(c.bike)), ridefixture::standInBike);
        ASSERT_TRUE(world->scenes().loadNow(1));
        world->runFrames(2);
        auto* gears = world->scene().find("mopo")->getComponent<ridefixture::GearProbe>();
        ASSERT_NE(gears, nullptr);
        for (Key k : {Key::E, Key::Q}) {
            world->input().setKey(k, true);
            world->runFrames(1);
            world->input().setKey(k, false);
            world->runFrames(1);
        }
        // E comes before Q in the loop, so a shifting bike records ShiftUp and then ShiftDown. The
        // other cases must leave the list empty.
        EXPECT_EQ(gears->calls,
                  c.shifts ? (std::vector<std::string>{"ShiftUp", "ShiftDown"}) : std::vector<std::string>{})
            << c.expert << " " << c.bike;
    }
}

TEST_F(RideScene, LayoutKeySwapsThrottleAndBrake) {
    // Both spots are read before the key is pressed, so the later checks compare with where the
    // buttons started.
    Vector3 accelSpot = find("accelplace")->transform().position();
    Vector3 brakeSpot = find("Brakeplace")->transform().position();
    EXPECT_EQ(find("Accel")->transform().position(), accelSpot);
    tap(Key::L);
    EXPECT_EQ(find("Accel")->transform().position(), brakeSpot);
    EXPECT_EQ(find("Brake")->transform().position(), accelSpot);
    // The label counts from one and the stored value from zero: after one press the store holds 1
    // and the text says 2.
    EXPECT_EQ(find("layouttext")->getComponent<Text>()->text, "Button\nlayout:2");
    EXPECT_EQ(world->prefs().getInt("layout"), 1);
}

TEST(RideStart, CreatesTheTrackForEveryLevelAndTheOpenRoadAlongZ) {
    struct Case {
        int maa;
        bool track;
    };
    for (Case c : {Case{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {57, true}, {1000, true}}) {
        auto world = ridefixture::rideWorld(c.maa);
        ASSERT_TRUE(world->scenes().loadNow(1));
        world->runFrames(1);
        SceneObject* track = world->scene().find("endless");
        EXPECT_EQ(track != nullptr, c.track) << "level " << c.maa;
        if (track) {
            EXPECT_NE(track->transform().find("Course"), nullptr) << "level " << c.maa;
            // The open road runs along world Z, the levels along X.
            Vector3 along = track->transform().find("Course")->transformDirection({1, 0, 0});
            // The direction has length 1, so a component near 1 means the other two are near 0. It
            // also rules out a course laid backwards, which would give -1.
            EXPECT_NEAR(c.maa == 1000 ? along.z : along.x, 1, 1e-4f) << "level " << c.maa;
        }
        EXPECT_NE(world->scene().find("mopo"), nullptr) << "level " << c.maa;
    }
}

TEST(RideStart, TutorialLevelsGetTheirOverlay) {
    for (int maa : {1, 2, 3, 4, 5, 9}) {
        auto world = ridefixture::rideWorld(maa);
        ASSERT_TRUE(world->scenes().loadNow(1));
        world->runFrames(1);
        Transform& place = world->scene().find("tutopaikka")->transform();
        // Exactly one overlay, and fatal because getChild(0) follows. Level 7, checked after the
        // loop, must have none.
        ASSERT_EQ(place.childCount(), 1) << "level " << maa;
        Text* hint = place.getChild(0)->object().getComponentInChildren<Text>();
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->text.empty());
    }
    auto world = ridefixture::rideWorld(7);
    ASSERT_TRUE(world->scenes().loadNow(1));
    world->runFrames(1);
    EXPECT_EQ(world->scene().find("tutopaikka")->transform().childCount(), 0);
}

TEST(RideStart, FloatingCoinsAndRecordMarkersUseTheRideTemplates) {
    auto world = ridefixture::rideWorld(7);
    ASSERT_TRUE(world->scenes().loadNow(1));
    world->runFrames(1);
    auto* spawn = world->scene().find("bikespawn")->getComponent<game::bikespawn>();
    // Set before spawncoins(), which takes the amount for its label from this field: 40 becomes
    // "40\nCoins".
    spawn->coins = 40;
    spawn->spawncoins();
    spawn->spawnennatyswheelie();
    world->runFrames(1);
    SceneObject* coins = world->scene().find("coinprefab(Clone)");
    SceneObject* record = world->scene().find("coinprefab2(Clone)");
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(coins->getComponent<Text>()->text, "40\nCoins");
    EXPECT_EQ(coins->transform().position(), world->scene().find("timetogold")->transform().position());
    // Both go away on their own.
    world->runFixedSteps(130);
    EXPECT_EQ(world->scene().find("coinprefab(Clone)"), nullptr);
    EXPECT_EQ(world->scene().find("coinprefab2(Clone)"), nullptr);
}

TEST_F(RideScene, TheSponsorReelsOfThePauseBarAndTheEndWindowPayWhenWatched) {
    AdService ads;
    Services services;
    services.ads = &ads;
    world->context().services = &services;
    Store& p = world->prefs();
    p.setInt("coins", 0);
    SceneObject* doubled = find("doublecoinsbutton");
    ASSERT_NE(doubled, nullptr);
    world->runFrames(60);
    // Looks the reel up afresh on each call, because reels come and go during the test. Null means
    // that none is playing.
    auto reel = [&] { return world->scene().findObjectOfType<SponsorReel>(); };
    // Sits through a reel that the tap just before it has opened. The length is turned into frames
    // of 0.02 s; the ten extra cover the fraction lost in the cast and let the reel close. A
    // failed ASSERT in here leaves only the lambda, and the test goes on.
    auto watch = [&] {
        ASSERT_NE(reel(), nullptr);
        world->runFrames(static_cast<int>(AdService::ReelSeconds / 0.02f) + 10);
        ASSERT_EQ(reel(), nullptr);
    };

    tap(Key::Escape);
    // Parked menus stand at 9990, so below 1000 reads as brought in and above 5000 as put away,
    // without fixing the exact layout.
    ASSERT_LT(find("gamemenu")->transform().localPosition().x, 1000) << "paused";
    world->runFrames(1);
    EXPECT_GT(doubled->transform().localPosition().x, 5000) << "a paused ride is not over";
    tap(Key::F);
    EXPECT_LT(find("refillwindow")->transform().localPosition().x, 1000);
    tap(Key::V);
    tap(Key::Escape); // skips the reel; the ride stays paused
    world->runFrames(1);
    EXPECT_EQ(reel(), nullptr);
    EXPECT_LT(find("gamemenu")->transform().localPosition().x, 1000);
    // The skipped reel pays nothing. The videorecord of 1 after the next, watched one shows that
    // the skipped reel was not counted either.
    EXPECT_EQ(p.getInt("coins"), 0);
    tap(Key::V);
    watch();
    EXPECT_EQ(p.getInt("coins"), 10000);
    EXPECT_EQ(p.getInt("videorecord"), 1);
    EXPECT_GT(find("refillbutton")->transform().position().x, 5000) << "the refill is taken";
    tap(Key::X);
    EXPECT_GT(find("refillwindow")->transform().localPosition().x, 5000);

    // The ride's end: the offer comes up with the window and pays the rider's reward.
    game::showEndScreen(world->scene(), "Level complete!", "");
    world->runFrames(1);
    EXPECT_LT(doubled->transform().localPosition().x, 1000);
    // The first paid reel has only just ended, so the wait between reels is set to zero to keep it
    // from holding back the second.
    ads.settings.reelGapSeconds = 0;
    // The stand-in bike has no rider; this one holds the ride's reward.
    world->scene().createObject("Player")->addComponent<game::BikeAnimation>()->rewardcoins = 700;
    // Starts at 2 so that the 3 expected below proves the count is raised by one, not simply set.
    p.setInt("howmany", 2);
    tap(Key::C);
    watch();
    // The 10000 from the refill plus the reward of 700.
    EXPECT_EQ(p.getInt("coins"), 10700);
    EXPECT_EQ(p.getInt("howmany"), 3);
    EXPECT_EQ(p.getInt("videorecord"), 2);
}
