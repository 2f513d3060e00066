// The settings panel and the offers in the real garage, and what the rides then apply.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/services/LinkOpener.hpp"
#include "engine/services/Services.hpp"
#include "tests/content/garage/GarageFixture.hpp"

using garagefixture::Garage;
using namespace engine;

namespace {
// Both helpers look the object up in the current scene at each call. A pointer kept from before a
// scene load would point into the old scene.
Light* sun(Garage& g) { return g.scene().find("Directional Light")->getComponent<Light>(); }
AudioSource* music(Garage& g) { return g.scene().find("musat")->getComponent<AudioSource>(); }
} // namespace

// The two settings are changed in the garage, followed into scene 1 and then back. The ride gets
// nothing handed over directly, so it must pick the choices up by itself when it starts.
TEST(SettingsPanel, GraphicsHighAndMusicOffReachTheRide) {
    Garage g;
    g.frames(20);
    EXPECT_EQ(sun(g)->shadows, LightShadows::None) << "a fresh store is Low";
    EXPECT_TRUE(music(g)->isPlaying());
    g.click("settingsbutton");
    g.click("graphicsbutton");
    EXPECT_EQ(g.text("graphicstext"), "Graphics:\nHigh");
    // The shadows are checked some frames after the press, while the music must have stopped by
    // the time the click returns.
    g.frames(20);
    EXPECT_EQ(sun(g)->shadows, LightShadows::Soft);
    g.click("musicbutton");
    EXPECT_FALSE(music(g)->isPlaying());
    EXPECT_EQ(g.childText("musicbutton", "Text"), "Music: off");

    g.runtime->scenes().loadScene(1);
    g.frames(25);
    EXPECT_EQ(sun(g)->shadows, LightShadows::Soft);
    // High graphics in the ride also means a view distance of 300, besides the soft shadows.
    EXPECT_FLOAT_EQ(g.scene().find("Main Camera")->getComponent<Camera>()->farClipPlane, 300);
    EXPECT_FALSE(music(g)->isPlaying());

    g.reload();
    // The label is read before the settings are opened, so the garage must set it from the stored
    // choice at its start.
    EXPECT_EQ(g.childText("musicbutton", "Text"), "Music: off");
    g.click("settingsbutton");
    g.click("musicbutton");
    EXPECT_TRUE(music(g)->isPlaying());
    EXPECT_EQ(g.childText("musicbutton", "Text"), "Music: on");
}

TEST(Offers, TheFirstGarageStartStoresTodayAndTheGasRefillTakesExactCoins) {
    Garage g;
    EXPECT_TRUE(g.prefs().hasKey("lastday"));
    EXPECT_TRUE(g.prefs().hasKey("lastdate"));
    EXPECT_EQ(g.prefs().getInt("howmanyday"), 0);

    // Exactly the price of a full tank: 10000 coins pay for it and leave 0. The failing case, one
    // coin less, is in the next test.
    g.prefs().setInt("coins", 10000);
    g.prefs().setInt("howmany", 0);
    g.click("gasbutton");
    ASSERT_TRUE(g.open("coinoffers"));
    EXPECT_EQ(g.text("gastext"), "Gas left: 0\nA full tank of 5 for 10 000 coins");
    g.click("buygasbutton");
    g.frames(3);
    EXPECT_EQ(g.prefs().getInt("coins"), 0);
    EXPECT_EQ(g.prefs().getInt("howmany"), 5);
    EXPECT_EQ(g.text("coins"), "0");
    EXPECT_FALSE(g.open("coinoffers"));
}

// A full tank costs nothing to fill and says so; a tank short of coins opens the shop, which
// says "not enough" only after such a try.
TEST(Offers, AFullTankIsNotChargedAndTheShopSaysNotEnoughOnlyAfterAFailedTry) {
    Garage g;
    auto notEnough = [&] { return g.text("shoptext").find("Not enough") != std::string::npos; };
    // 5 is a full tank and 10 is more than full. Both are refused without a charge, and the 10
    // must not be cut down to 5.
    for (int tank : {5, 10}) {
        g.prefs().setInt("coins", 50000);
        g.prefs().setInt("howmany", tank);
        g.click("gasbutton");
        ASSERT_TRUE(g.open("coinoffers"));
        EXPECT_EQ(g.text("gastext"), "Gas left: " + std::to_string(tank) + "\nThe tank is full.");
        g.click("buygasbutton");
        g.frames(3);
        EXPECT_EQ(g.prefs().getInt("coins"), 50000) << tank;
        EXPECT_EQ(g.prefs().getInt("howmany"), tank);
        EXPECT_EQ(g.sceneIndex(), 0);
        EXPECT_FALSE(g.open("shopmenu"));
        g.click("coinoffersclose");
    }

    // Two ways into the shop without a failed purchase come first, from the top bar and from the
    // gas window. Both must show the coins and offers without the "not enough" text.
    g.click("shopbutton"); // the top bar's "+"
    ASSERT_TRUE(g.open("shopmenu"));
    EXPECT_FALSE(notEnough()) << g.text("shoptext");
    EXPECT_NE(g.text("shoptext").find("50 000"), std::string::npos) << g.text("shoptext");
    g.click("shopmenuback");
    g.click("gasbutton");
    g.click("coinoffersshop");
    ASSERT_TRUE(g.open("shopmenu"));
    EXPECT_FALSE(notEnough()) << g.text("shoptext");
    g.click("shopmenuback");

    g.prefs().setInt("howmany", 1);
    // One coin short of the 10 000. The try opens the shop and must leave both the coins and the
    // tank as they were.
    g.prefs().setInt("coins", 9999);
    g.click("gasbutton");
    g.click("buygasbutton");
    EXPECT_TRUE(g.open("shopmenu"));
    EXPECT_TRUE(notEnough()) << g.text("shoptext");
    EXPECT_EQ(g.prefs().getInt("coins"), 9999);
    EXPECT_EQ(g.prefs().getInt("howmany"), 1);
    g.click("shopmenuback");
    EXPECT_FALSE(g.open("coinoffers"));
    // The failed try may colour one visit to the shop only, so the text has to be gone the next
    // time it is opened.
    g.click("shopbutton");
    EXPECT_FALSE(notEnough()) << "a visit after a failed try: " << g.text("shoptext");
}

TEST(Offers, TheExpertSwitchIsStoredAndTheLinkPanelGoesAway) {
    Garage g;
    g.click("settingsbutton");
    g.click("Toggle");
    g.frames(3);
    EXPECT_EQ(g.prefs().getInt("expertmode"), 1);
    g.click("settingsbutton");
    EXPECT_TRUE(g.find("Toggle")->getComponent<Toggle>()->isOn());
    // A build with no home page shows no link to one; with a page, "x" removes the panel.
    EXPECT_FALSE(g.find("linkpanel")->activeInHierarchy());
    Log quiet;
    quiet.setEcho(false);
    // /bin/true does nothing and reports success, so a link that is opened during the test starts
    // no browser.
    LinkOpener opener(quiet, "/bin/true");
    Services services;
    services.links = &opener;
    linksUnder(services.settings, "https://wheelie.games");
    g.runtime->context().services = &services;
    // The services are put in place before the scene starts again, so that the new start finds the
    // page and shows the panel.
    g.reload();
    g.click("settingsbutton");
    EXPECT_TRUE(g.find("facebutton")->activeInHierarchy());
    g.click("linkclose");
    // The panel can no longer be found at all: it has been removed from the scene, not just
    // hidden.
    EXPECT_EQ(g.find("linkpanel"), nullptr);
    // The services, the opener and the log are locals declared after the garage, so they are
    // destroyed before it. The context must let go of its pointer first, or the garage would be
    // torn down with a dangling one.
    g.runtime->context().services = nullptr;
}
