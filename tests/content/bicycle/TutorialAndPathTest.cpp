// The training ride's tutorial as the player meets it (the welcome card, the first hint, the
// trick list), and the bicycle maps' path pieces, start sign and advertising start-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/bicycle/Bicycle.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "engine/render/Camera.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bicycle/stuntbuttonnewclosee.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/trainingmode.hpp"
#include "tests/content/bicycle/BicycleRide.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

namespace bicycletest {
namespace {

// The training ride as the mode button starts it, before its first frame.
struct Training : ridetest::RideRig {
    Training() {
        rt.prefs().setInt("maa", 3000);
        rt.prefs().setInt("mopo", content::bicyclepaths::testDriveNumber);
        content::storeBaseValues(rt.prefs(), 0);
        rt.scenes().loadNow(1);
    }
    SceneObject* find(const std::string& name) { return rt.scene().findAny(name); }
    // Presses and lets go of a key, a frame each, as a player's tap.
    void tap(Key k) {
        hold(k);
        rt.runFrames(1, 0.02);
        hold(k, false);
        rt.runFrames(1, 0.02);
    }
};

TEST(TrainingTutorial, TheWelcomeCardHoldsTheRideUntilOkAndAnUnwatchedRideGoesOnAtOnce) {
    {
        // Headless, nobody could press OK: the card goes and the training runs to its target.
        Training t;
        ASSERT_NE(t.find("tutowelcome"), nullptr);
        t.seconds(4.2f);
        EXPECT_EQ(t.find("tutowelcome"), nullptr);
        EXPECT_EQ(t.rt.time().timeScale, 1.0f);
        EXPECT_EQ(t.find("trainingmode")->getComponent<game::trainingmode>()->ready, 1);
    }
    // Where a player watches, the ride stands still behind the card until OK (Enter), and the
    // pause menu's Resume (Space) does not set it going behind the card.
    Training t;
    t.find("tutowelcome")->getComponent<game::stuntbuttonnewclosee>()->onlyWhenWatched = false;
    t.rt.runFrames(1, 0.02);
    const std::int64_t steps = t.rt.time().fixedStepCount();
    t.seconds(5);
    EXPECT_EQ(t.rt.time().timeScale, 0.0f);
    EXPECT_EQ(t.rt.time().fixedStepCount(), steps) << "not one step behind the card";
    EXPECT_EQ(t.find("trainingmode")->getComponent<game::trainingmode>()->ready, 0);
    t.tap(Key::Space);
    t.seconds(1);
    EXPECT_EQ(t.rt.time().fixedStepCount(), steps);
    t.tap(Key::Return);
    EXPECT_EQ(t.find("tutowelcome"), nullptr);
    EXPECT_EQ(t.rt.time().timeScale, 1.0f);
    t.seconds(4.2f);
    EXPECT_EQ(t.find("trainingmode")->getComponent<game::trainingmode>()->ready, 1);
}

TEST(TrainingTutorial, TheHintGoesAfterTwelveSecondsOrAClickAndItsPictureMoves) {
    {
        Training t;
        t.seconds(1.2f);
        auto* picture = t.find("tutopicture")->getComponent<UiImage>();
        // Sixty steps in: the second of the three pictures.
        EXPECT_EQ(picture->sprite, t.find("kuva2")->getComponent<UiImage>()->sprite);
        t.seconds(1);
        EXPECT_EQ(picture->sprite, t.find("kuva3")->getComponent<UiImage>()->sprite);
        t.seconds(9.7f);
        ASSERT_NE(t.find("tutohint"), nullptr);
        t.seconds(0.2f);
        EXPECT_EQ(t.find("tutohint"), nullptr);
        EXPECT_EQ(t.find("tutopicture"), nullptr) << "the picture goes with its hint";
    }
    Training t;
    t.seconds(1);
    t.find("tutohint")->getComponent<Button>()->click();
    t.rt.runFrames(1, 0.02);
    EXPECT_EQ(t.find("tutohint"), nullptr);
}

TEST(TrainingTutorial, TOpensAndClosesTheTrickListAndItsTabsAndButtonsAnswer) {
    Training t;
    t.seconds(1);
    SceneObject* menu = t.find("tutomenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->transform().localPosition(), (Vector3{9999, -20, 0}));
    t.tap(Key::T);
    EXPECT_EQ(menu->transform().localPosition(), (Vector3{0, 0, 0}));
    t.find("endotricks")->getComponent<Button>()->click();
    EXPECT_TRUE(t.find("endolist")->activeSelf());
    EXPECT_FALSE(t.find("wheelielist")->activeSelf());
    t.find("wheelietricks")->getComponent<Button>()->click();
    EXPECT_TRUE(t.find("wheelielist")->activeSelf());
    EXPECT_FALSE(t.find("endolist")->activeSelf());
    auto* row = t.find("trick Flamingo")->getComponent<UiImage>();
    EXPECT_NE(row->color, Color::gray());
    t.find("trick Flamingo")->getComponent<Button>()->click();
    EXPECT_EQ(row->color, Color::gray()) << "a tried trick greys out";
    t.tap(Key::T);
    EXPECT_EQ(menu->transform().localPosition(), (Vector3{9999, -20, 0}));
    t.tap(Key::T);
    t.find("closetricks")->getComponent<Button>()->click();
    EXPECT_EQ(menu->transform().localPosition(), (Vector3{9999, -20, 0}));
}

// What the list says a trick's keys are is what the bike takes: each row's keys, entered on the
// trick buttons, give the trick the row names (and the endo list's in an endo).
TEST(TrainingTutorial, EveryRowOfTheTrickListsEntersTheTrickItNames) {
    Training t;
    t.seconds(1.5f);
    game::BikeControl* bike = t.find("mopo")->getComponent<game::BikeControl>();
    ASSERT_NE(bike, nullptr);
    int rows = 0;
    for (const char* listName : {"wheelielist", "endolist"}) {
        const bool endo = std::string(listName) == "endolist";
        Transform& list = t.find(listName)->transform();
        for (int i = 0; i < list.childCount(); ++i) {
            const std::string name = list.getChild(i)->object().name.substr(std::string("trick ").size());
            const std::string label = list.getChild(i)->find("Text")->object().getComponent<Text>()->text;
            ASSERT_EQ(label.rfind(name, 0), 0u) << label;
            writableDrive(*bike).Endo = endo ? -20 : 0;
            writableStunts(*bike).temppustring.clear();
            writableStunts(*bike).randomstunt = -1;
            for (char c : label.substr(name.size()))
                if (c >= '1' && c <= '5') bike->createstuntnew(std::string(1, static_cast<char>(c - 1)));
            ASSERT_GE(bike->stunts().randomstunt, 0) << label << (endo ? " in an endo" : "");
            EXPECT_EQ(game::trainingmode::targetText(bike->stunts().randomstunt), "Target: " + name) << label;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 9 + 3);
}

// A long ride: the bicycle carried far down the road, past where either map ends. The path
// pieces keep leaping ahead, so there is always path under the rider and ahead of him.
TEST(BicyclePath, ThePathNeverEndsUnderOrAheadOfTheRider) {
    for (int scene : {content::kBicycleScene, content::kBicycleScene2}) {
        BicycleRide r(scene);
        std::vector<Transform*> pieces;
        for (const auto& o : r.rt.scene().objects())
            if (o->name == "path") pieces.push_back(&o->transform());
        ASSERT_EQ(pieces.size(), 4u);
        // Carried high above the obstacles, out of the way of everything the ride could hit.
        r.body().setKinematic(true);
        auto covered = [&](float z) {
            for (Transform* p : pieces)
                if (p->position().z <= z && z <= p->position().z + 1199.0f / 4) return true;
            return false;
        };
        for (float z = 0; z <= 6000; z += 25) {
            r.bikeObject()->transform().setPosition({0, 40, z});
            r.rt.runFrames(1, 0.02);
            ASSERT_TRUE(covered(z)) << "no path under the rider at " << z << " in scene " << scene;
            ASSERT_TRUE(covered(z + 500)) << "no path ahead at " << z << " in scene " << scene;
        }
    }
}

TEST(BicycleStartSign, StaysAtItsPointAndUprightWhateverMovesItAndStandsBesideThePath) {
    BicycleRide r;
    SceneObject* sign = r.rt.scene().find("startsign");
    ASSERT_NE(sign, nullptr);
    sign->transform().setPositionAndRotation({4, 0.2f, 9}, Quaternion::euler(70, 0, 35));
    r.rt.runFrames(1, 0.02);
    EXPECT_EQ(sign->transform().position(), (Vector3{0, 1, 0}));
    EXPECT_NEAR(Vector3::dot(sign->transform().up(), Vector3::up()), 1.0f, 1e-4f);
    // The board is off the path, so the rider starting at the point does not run into it.
    EXPECT_LT(std::abs(r.rt.scene().findAny("startsign board")->transform().position().x), 5.0f);
    EXPECT_GT(std::abs(r.rt.scene().findAny("startsign board")->transform().position().x), 2.5f);
}

TEST(BicycleAds, TheInWorldServiceKnowsTheBicycleCameraAndTheInterstitialIsReady) {
    // Made before the world and gone after it, as the game's own are.
    AdService service;
    Services services;
    services.ads = &service;
    BicycleRide r(content::kBicycleScene2, false);
    r.rt.context().services = &services;
    r.load(content::kBicycleScene2);
    AdService* ads = adsOf(r.rt.scene().context());
    ASSERT_EQ(ads, &service);
    EXPECT_TRUE(ads->inGameReady());
    ASSERT_NE(ads->camera(), nullptr);
    EXPECT_EQ(&ads->camera()->object(), r.rt.scene().find("Main Camera"));
    EXPECT_TRUE(ads->interstitialLoaded());
}

} // namespace
} // namespace bicycletest
