// The sponsor-reel offers on the real garage: each one on screen under its conditions, taken by
// the mouse or the keys, paying only for a reel watched to the end; the test drive on bike 14
// through the loading screen; the reels counting towards the video achievements.
#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SponsorReel.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/MenuNavigator.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using engine::Key;
using garagefixture::Garage;

namespace {

// A garage whose world has the sponsor layer on a clock the test winds.
struct Offers {
    // Declared before the garage so that they are destroyed after it: the garage's context keeps a
    // pointer to `services`, which in turn points to `ads`. The clock lambda holds `this`, so an
    // Offers must stay where it was built.
    engine::AdService ads;
    engine::Services services;
    double now = 5000;
    Garage g;

    // The garage is already built when this body runs, so the stored values and the ad service
    // reach its scene through the reload at the end.
    explicit Offers(std::initializer_list<std::pair<const char*, int>> stored = {}) {
        ads.clock = [this] { return now; };
        services.ads = &ads;
        g.runtime->context().services = &services;
        for (auto [key, value] : stored) g.prefs().setInt(key, value);
        g.reload();
    }
    bool reelUp() { return g.scene().findObjectOfType<engine::SponsorReel>() != nullptr; }
    // Running frames does not move `now`, so the reel's length is added to the clock and also
    // played out at 60 frames a second, with 10 more for the close. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    void watch() {
        ASSERT_TRUE(reelUp());
        now += engine::AdService::ReelSeconds;
        g.frames(static_cast<int>(engine::AdService::ReelSeconds * 60) + 10);
        ASSERT_FALSE(reelUp());
    }
    // `now` stays put here, so by the ad clock no time has been watched when Escape closes the
    // reel.
    void skip() {
        ASSERT_TRUE(reelUp());
        g.frames(30);
        g.key(Key::Escape);
        g.frames(1);
        ASSERT_FALSE(reelUp());
    }
    // The keyboard's way to a button: the highlight on it, then Enter.
    void enter(const std::string& name) {
        auto* nav = g.find("Canvas")->getComponent<game::MenuNavigator>();
        auto* w = g.find(name)->getComponent<engine::Selectable>();
        const auto reach = nav->reachable();
        // Checked before focusing, so a button that only the mouse can get to fails here.
        ASSERT_NE(std::find(reach.begin(), reach.end(), w), reach.end()) << name << " is out of the keys' reach";
        nav->focus(w);
        g.key(Key::Return);
    }
};

} // namespace

TEST(GarageVideoOffers, The30kOfferComesAfterARideAndPaysForAReelWatchedThrough) {
    {
        Offers o;
        EXPECT_FALSE(o.g.open("garagebutton")) << "no ride yet";
    }
    Offers o({{"playedthegame", 1}, {"coins", 700}});
    ASSERT_TRUE(o.g.open("garagebutton"));
    EXPECT_EQ(o.g.text("garagebuttontext"), "Hey!\nWatch video\nGet 30k");
    o.enter("garagebutton");
    // The first try goes by the keys and is skipped, the second by the mouse and is watched: 700
    // stays 700, then becomes 30700, and `videorecord` counts one reel out of the two begun.
    o.skip();
    EXPECT_EQ(o.g.prefs().getInt("coins"), 700);
    EXPECT_TRUE(o.g.open("garagebutton")) << "a skipped reel leaves the offer up";
    o.g.click("garagebutton");
    o.watch();
    EXPECT_EQ(o.g.prefs().getInt("coins"), 30700);
    EXPECT_EQ(o.g.text("coins"), "30 700");
    EXPECT_EQ(o.g.prefs().getInt("videorecord"), 1);
    EXPECT_FALSE(o.g.open("garagebutton")) << "until the next ride";
    // A rebuilt scene must keep the offer away too, so its end cannot rest on the old scene's
    // state alone.
    o.g.reload();
    EXPECT_FALSE(o.g.open("garagebutton"));
}

TEST(GarageVideoOffers, TheDailyTestDriveRidesBike14ThroughTheLoadingScreen) {
    {
        Offers done({{"testdrivedone", 1}});
        // A drive already taken shows as a panel placed beyond x 5000, hence the check on
        // position.
        EXPECT_GT(done.g.find("testdriveads")->transform().position().x, 5000) << "taken today";
    }
    Offers o({{"mopo", 3}});
    ASSERT_TRUE(o.g.open("testdriveads"));
    EXPECT_EQ(o.g.find("testdriveads")->transform().position(), o.g.find("garageadsplace2")->transform().position());
    o.g.click("testdriveads");
    ASSERT_TRUE(o.reelUp());
    // The clock is wound by hand because watch() would run its frames unobserved; the loop looks
    // for the loading screen after each single frame, for at most 1200, and ends when the scene
    // changes.
    o.now += engine::AdService::ReelSeconds;
    bool loadingShown = false;
    for (int i = 0; i < 1200 && o.g.sceneIndex() == 0; ++i) {
        o.g.frames(1);
        if (engine::SceneObject* l = o.g.find("loadingscreen"); l && l->activeInHierarchy()) loadingShown = true;
    }
    EXPECT_TRUE(loadingShown);
    ASSERT_EQ(o.g.sceneIndex(), 1);
    EXPECT_EQ(o.g.prefs().getInt("mopo"), 14);
    EXPECT_EQ(o.g.prefs().getInt("testdrivedone"), 1);
    o.g.frames(90);
    engine::SceneObject* bike = o.g.scene().find("mopo");
    ASSERT_NE(bike, nullptr) << "the test drive has a bike to ride";
}

TEST(GarageVideoOffers, TheGasAndBonusReelsAreInTheirPanels) {
    Offers o({{"howmany", 0}});
    o.g.click("gasbutton");
    ASSERT_TRUE(o.g.open("coinoffers"));
    o.g.click("refillvideobutton");
    o.watch();
    EXPECT_EQ(o.g.prefs().getInt("howmany"), 10);

    o.now += 600;
    o.g.frames(3);
    o.g.click("shopbutton");
    ASSERT_TRUE(o.g.open("shopmenu"));
    // Still 10 after the gas reel: that one does not count towards the bike, while `videorecord`
    // below counts both reels and reaches 2.
    EXPECT_EQ(o.g.text("videobikepreviewtext"), "Watch\n10 videos\nto unlock");
    o.enter("bonusbikebutton");
    o.watch();
    EXPECT_EQ(o.g.text("videobikepreviewtext"), "Watch\n9 videos\nto unlock");
    EXPECT_EQ(o.g.prefs().getInt("videorecord"), 2);

    // No reel to be had: the gas offer says so in its panel and pays nothing.
    o.ads.enabled = false;
    o.g.click("shopmenuback");
    o.g.click("gasbutton");
    o.g.click("refillvideobutton");
    EXPECT_FALSE(o.reelUp());
    EXPECT_EQ(o.g.text("refilltext2"), "Try again later");
    EXPECT_TRUE(o.g.find("refillvideonotice")->activeSelf());
}

TEST(GarageVideoOffers, ReelsCountTowardsTheVideoAchievements) {
    const std::pair<int, int> cases[] = {{39, 10}, {40, 20}, {41, 50}, {42, 100}};
    for (auto [number, total] : cases) {
        // Each case starts one reel short, such as 9 of 10 for number 39, so the claim is tried on
        // both sides of its threshold.
        Offers o({{"videorecord", total - 1}});
        const std::string claim = "achi" + std::to_string(number) + "/claim";
        o.g.click("achievementsbutton");
        EXPECT_FALSE(o.g.clickable(claim)) << number;
        o.g.click("myachwindowback");
        o.g.click("shopbutton");
        o.g.click("bonusbikebutton");
        o.watch();
        o.g.click("shopmenuback");
        o.g.click("achievementsbutton");
        EXPECT_TRUE(o.g.clickable(claim)) << number;
    }
}

TEST(GarageVideoOffers, TheCoinRewardNoteShowsTheShopAndGoes) {
    Offers o;
    o.g.click("coinrewardshow");
    EXPECT_TRUE(o.g.open("shopmenu"));
    // The note may take up to two frames after the click to go.
    o.g.frames(2);
    EXPECT_EQ(o.g.find("coinreward"), nullptr);
}

TEST(GarageFirstStart, TheHintsTestDriveRidesTheTrainingOnBike14) {
    // A plain garage without the test's ad service: the bike and level are stored by the click
    // itself, with no reel watched, and the scene is checked two frames later.
    Garage g;
    g.prefs().setInt("mopo", 5);
    g.click("playbutton");
    ASSERT_NE(g.find("hinttestdrive"), nullptr) << "the first opening's hint";
    g.clickOnly("hinttestdrive");
    EXPECT_EQ(g.prefs().getInt("mopo"), 14);
    EXPECT_EQ(g.prefs().getInt("maa"), 3000);
    g.frames(2);
    EXPECT_EQ(g.sceneIndex(), 1);
}
