// The garage's achievements window, leaderboards and usage-data switch on the real scene 0:
// opened from the home menu with the mouse and the keys, claims, boards from a real server on
// loopback and the board that says it is unavailable.
#include <algorithm>
#include <chrono>
#include <thread>

#include "content/modes/ModeScenes.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/MenuNavigator.hpp"
#include "game/services/online/LeaderboardClient.hpp"
#include "server/Database.hpp"
#include "server/Server.hpp"
#include "tests/content/garage/GarageFixture.hpp"
#include "tests/engine/store/TempDir.hpp"

using engine::Key;
using garagefixture::Garage;

namespace {

// The progress text also tells a paid entry apart: once claimed, the claim test finds it empty,
// not "1000/1000".
std::string entry(Garage& g, int n) { return g.childText("achi" + std::to_string(n), "progress"); }
// Claim is a child of its entry, hence the path. A Claim button that is there but cannot be
// pressed counts as not claimable.
bool claimable(Garage& g, int n) { return g.clickable("achi" + std::to_string(n) + "/claim"); }

} // namespace

TEST(GarageAchievements, AFreshStoreShowsEveryEntryInProgress) {
    Garage g;
    g.click("achievementsbutton");
    EXPECT_TRUE(g.open("myachwindow"));
    EXPECT_TRUE(g.find("achilist")->activeSelf());
    // No digits before the slash for a float record of 0; the counters show theirs.
    EXPECT_EQ(entry(g, 1), "/1000");
    EXPECT_EQ(entry(g, 9), "/1");
    EXPECT_EQ(entry(g, 13), "0/50");
    EXPECT_EQ(entry(g, 54), "0/100") << "the last entries are refreshed too";
    // With nothing stored, no entry may count as reached, so a target compared against a missing
    // key must not pass.
    for (int n = 1; n <= 54; ++n) EXPECT_FALSE(claimable(g, n)) << n;
    g.click("myachwindowback");
    EXPECT_FALSE(g.open("myachwindow"));
    // The list has an active state of its own, so it is checked beside the window: closing one
    // must also put the other away.
    EXPECT_FALSE(g.find("achilist")->activeSelf());
}

TEST(GarageAchievements, AReachedTargetIsClaimedOnceForFiftyThousandCoins) {
    Garage g;
    g.prefs().setInt("coins", 1234567);
    // Float records are rounded for both the text and the target. 999.6 shows as 1000 and may be
    // claimed, while 98.6 below shows as 99 and stays short of 100.
    g.prefs().setFloat("myrecord", 999.6f);
    g.prefs().setInt("bowlings", 10);
    g.prefs().setFloat("myrecord2", 98.6f);
    g.click("achievementsbutton");
    EXPECT_EQ(entry(g, 1), "1000/1000");
    EXPECT_EQ(entry(g, 5), "99/100");
    EXPECT_FALSE(claimable(g, 5));
    ASSERT_TRUE(claimable(g, 1));
    ASSERT_TRUE(claimable(g, 51));
    g.click("achi1/claim");
    // 1 234 567 + 50 000 = 1 284 567. The counter on the top bar must follow at once, without a
    // reload.
    EXPECT_EQ(g.prefs().getInt("coins"), 1284567);
    EXPECT_EQ(g.text("coins"), "1 284 567");
    // This key is what marks the entry as paid. It has to outlast the window, since the record
    // itself still meets the target.
    EXPECT_EQ(g.prefs().getInt("achidone1"), 1);
    EXPECT_EQ(entry(g, 1), "");
    EXPECT_FALSE(claimable(g, 1));
    // Pressed again by name, and after the window opens again: nothing more is paid.
    g.find("achi1")->sendMessage("take");
    g.click("myachwindowback");
    g.click("achievementsbutton");
    EXPECT_FALSE(claimable(g, 1));
    EXPECT_EQ(g.prefs().getInt("coins"), 1284567);
    // A second entry pays its own 50 000 on top, 1 334 567 in all: the paid mark belongs to one
    // entry and does not block the others.
    g.click("achi51/claim");
    EXPECT_EQ(g.prefs().getInt("coins"), 1334567);
}

TEST(GarageAchievements, KeysOpenTheWindowAndEscapeClosesIt) {
    Garage g;
    // Ten paid parts fill entry 33, which is read further down as 10/10 to show that the window
    // opened by key is filled in just as by mouse.
    g.prefs().setInt("paidpart", 10);
    // Down from PLAY to the achievements button, then Return.
    for (int i = 0; i < 20 && !g.open("myachwindow"); ++i) {
        // The focus is read afresh before each Down and may be null. Twenty presses bound the
        // walk, so an unreachable button ends in the assertion after the loop and not in an
        // endless test.
        engine::Selectable* focus = g.scene().findObjectOfType<game::MenuNavigator>()->focused();
        if (focus && focus->object().name == std::string("achievementsbutton")) {
            g.key(Key::Return);
            break;
        }
        g.key(Key::Down);
    }
    ASSERT_TRUE(g.open("myachwindow"));
    EXPECT_EQ(entry(g, 33), "10/10");
    g.key(Key::Escape);
    // Escape is handled within frames, so the window gets two more before it is expected to be
    // closed.
    g.frames(2);
    EXPECT_FALSE(g.open("myachwindow"));
}

// Runs twelve garages, six window sizes by two text scales, and compares the laid out rectangles
// in screen pixels, where y grows downwards.
TEST(GarageAchievements, TheWindowSitsUnderTheTopBarAndNoEntryRunsUnderBackOrTheHelpAtAnySizeOrTextScale) {
    using engine::Rect;
    // A missing or not yet laid out object fails the expectation and yields an empty rectangle, so
    // the remaining checks still run instead of reading through a null pointer.
    auto rectOf = [](engine::SceneObject* o) {
        auto* r = o ? o->getComponent<engine::UiRect>() : nullptr;
        EXPECT_TRUE(r && r->laidOut());
        return r && r->laidOut() ? r->screenRect() : Rect{};
    };
    // Two rectangles are apart when, on either axis, one ends at or before the start of the other.
    // Touching edges pass: a box ending at x 100 is apart from one starting at 100.
    auto apart = [](const Rect& a, const Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    // The sizes mix 16:9 with the taller 5:4 and 4:3 and one much wider shape, because a layout
    // that scales by height alone or width alone breaks at one of the two ends.
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {1600, 900}, {1280, 1024}, {1024, 768}, {2560, 1080}})
        for (float textScale : {1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " text " << textScale);
            Garage g;
            // Size and text scale are set before the window opens, so its very first layout
            // already has to cope with them.
            g.runtime->input().setScreenSize(w, h);
            g.runtime->gui().setTextScale(textScale);
            g.press("achievementsbutton");
            ASSERT_TRUE(g.open("myachwindow"));
            // One more frame lets the layout settle before the rectangles below are taken; they
            // are copies and do not follow later changes.
            g.frames(1);
            const Rect back = rectOf(g.find("myachwindowback"));
            const Rect help = rectOf(g.find("myachhelp"));
            const Rect window = rectOf(g.find("myachwindow"));
            // The window opens under the top bar, its title clear of the bar, and all of it on
            // screen, whatever the window's shape.
            EXPECT_GE(window.y + 0.5f, rectOf(g.find("topbar")).y + rectOf(g.find("topbar")).height);
            // Half a pixel of slack absorbs rounding in the scaled layout; anything more is a
            // window running off the screen.
            EXPECT_TRUE(window.x >= -0.5f && window.x + window.width <= w + 0.5f && window.y >= -0.5f &&
                        window.y + window.height <= h + 0.5f)
                << "the window runs off the screen";
            EXPECT_TRUE(apart(rectOf(g.find("myachwindowtitle")), rectOf(g.find("topbar"))));
            // Collects the bottom edge of the lowest entry for the gap check after the loop. The
            // gap asked for is 8 pixels at 1280x720 and grows with the tighter axis: 12 at
            // 1920x1080, but 6.4 at 1024x768, where the width gives 0.8.
            float lowest = 0;
            for (int n = 1; n <= 54; ++n) {
                const std::string name = "achi" + std::to_string(n);
                const Rect e = rectOf(g.find(name));
                EXPECT_TRUE(apart(e, back)) << name << " runs under Back";
                EXPECT_TRUE(apart(e, help)) << name << " runs under the help line";
                // No slack here, unlike the window's own check: an entry must lie fully inside the
                // window on all four sides.
                EXPECT_TRUE(e.x >= window.x && e.x + e.width <= window.x + window.width && e.y >= window.y &&
                            e.y + e.height <= window.y + window.height)
                    << name << " leaves the window";
                lowest = std::max(lowest, e.y + e.height);
                // Each entry's texts stay inside it, however large the text is set.
                for (const char* part : {"title", "progress"}) {
                    auto* t = g.find(name + "/" + part)->getComponent<engine::Text>();
                    const Rect box = rectOf(&t->object());
                    // The preferred size is in the canvas's own units while the entry's height is
                    // in screen pixels, so it is multiplied by the screen scale before the two are
                    // compared. Checking the preferred height, and not just the box, catches text
                    // that outgrows its box at scale 2.
                    const engine::Vector2 sc = t->object().getComponent<engine::UiRect>()->screenScale();
                    EXPECT_LE(t->preferredSize(0).y * sc.y, e.height + 1) << name << "/" << part;
                    EXPECT_LE(box.y + box.height, e.y + e.height + 1) << name << "/" << part;
                }
            }
            // The gap under the lowest row is there at every size, in proportion to it.
            EXPECT_GE(back.y - lowest, 8.0f * std::min(w / 1280.0f, h / 720.0f)) << "the last row sits right on Back";
        }
}

TEST(GarageLeaderboards, WithNoServerTheBoardSaysItIsUnavailable) {
    Garage g; // a world with no leaderboard service at all
    g.click("leaderboardsbutton");
    EXPECT_TRUE(g.open("rankingwindow"));
    g.click("board0");
    // Even without a service the answer is given a couple of frames to reach the text.
    g.frames(2);
    EXPECT_EQ(g.text("mydailyscore"), "Leaderboard unavailable");
    // Whatever carries the loading tag must be gone once the answer is known, for a failure as
    // well as for a board that arrives.
    EXPECT_TRUE(g.scene().findAllWithTag("loading").empty());
    g.click("rankingwindowback");
    EXPECT_FALSE(g.open("rankingwindow"));
    // Closing the board must leave the game clock at normal speed, or the garage behind it would
    // stand still.
    EXPECT_EQ(g.runtime->time().timeScale, 1.0f);
}

// The server, accounts, backend and services are all declared before the garage. Locals are
// destroyed in reverse order, so the garage goes first and never holds a pointer to a service that
// is already gone. Keep that order when adding to this test.
TEST(GarageLeaderboards, ABoardFromTheServerShowsTheOwnLineAndTheRows) {
    engine::testing::TempDir dir;
    server::ServerConfig config;
    // Port 0 lets the system pick a free port, so parallel runs do not collide. The real number
    // comes from srv.port(), which is why the backend is built after the start.
    config.port = 0;
    server::LeaderboardServer srv(config, server::openSqlite(dir.file("server.db")));
    std::string error;
    ASSERT_TRUE(srv.start(error)) << error;
    auto accounts = std::make_shared<net::AccountKeeper>(dir.file("account.json"));
    net::AsyncLeaderboard backend({"http", "127.0.0.1", srv.port()}, "wheelie", accounts);
    engine::Services services;
    services.leaderboard = &backend;

    Garage g;
    // The services have to be in the context before the board is opened, since pressing it is what
    // asks for the scores.
    g.runtime->context().services = &services;
    g.runtime->addSystem(std::make_unique<engine::ServicesSystem>(services));
    g.prefs().setString("myname", "Kalle");
    // Shown as 1,235: rounded to a whole number first, then grouped with a comma, unlike the
    // spaces used for coins.
    g.prefs().setFloat("myrecord", 1234.6f);
    g.click("leaderboardsbutton");
    g.click("board0");
    // The reply takes real time, not game time, so the wait is bounded by a steady clock. After 15
    // seconds the loop gives up and the expectations below report what is missing.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until && g.childText("rankrow0", "line").empty()) {
        // Each round runs one frame, so an arrived reply can reach the rows, then sleeps briefly
        // to leave the processor to the server.
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(g.text("mydailyscore"), "My score: 1,235Km");
    EXPECT_EQ(g.childText("rankrow0", "position"), "1");
    EXPECT_EQ(g.childText("rankrow0", "line"), "Kalle: 1,235Km");
    // The database is new and holds one player, so the second row has to stay blank.
    EXPECT_EQ(g.childText("rankrow1", "line"), "");
    EXPECT_TRUE(g.scene().findAllWithTag("loading").empty());
    g.click("rankingwindowback");
    EXPECT_EQ(g.runtime->time().timeScale, 1.0f) << "the garage runs on behind the closed board";
}

TEST(GarageSettings, ShareUsageDataIsOffUntilSwitchedOnAndStaysAsLeft) {
    engine::Log log;
    engine::Analytics analytics("", log);
    engine::Services services;
    services.analytics = &analytics;
    Garage g;
    g.runtime->context().services = &services;
    g.click("settingsbutton");
    auto* toggle = g.find("shareusagetoggle")->getComponent<engine::Toggle>();
    EXPECT_FALSE(toggle->isOn());
    // Opening the settings must not write the choice: a missing key means off, and the key appears
    // when the switch is first used.
    EXPECT_FALSE(g.prefs().hasKey("shareusagedata"));
    g.click("shareusagetoggle");
    EXPECT_EQ(g.prefs().getInt("shareusagedata"), 1);
    // The switch must act on the running service as well as on the store, without waiting for a
    // restart.
    EXPECT_TRUE(analytics.sharing());
    g.reload();
    // The reload builds the scene anew, so the toggle is looked up again; the pointer taken
    // earlier belongs to the old scene.
    EXPECT_TRUE(g.find("shareusagetoggle")->getComponent<engine::Toggle>()->isOn());
    g.click("settingsbutton");
    g.click("shareusagetoggle");
    // Switching off stores a 0 and does not remove the key, so a player who said no differs from
    // one who never chose.
    EXPECT_EQ(g.prefs().getInt("shareusagedata"), 0);
    EXPECT_FALSE(analytics.sharing());
}

TEST(GarageChase, TheBannerComesEachVisitUntilThePlayerSaysNoMore) {
    Garage g;
    ASSERT_NE(g.find("chasebanner"), nullptr);
    g.click("chaselater");
    // The banner is removed, not just hidden, and a frame passes before the lookup is expected to
    // find nothing.
    g.frames(1);
    EXPECT_EQ(g.find("chasebanner"), nullptr);
    g.reload();
    ASSERT_NE(g.find("chasebanner"), nullptr) << "later is not never";
    g.click("chasenever");
    g.frames(1);
    EXPECT_EQ(g.find("chasebanner"), nullptr);
    // This stored key is what keeps the banner away after the reload below; "later" leaves nothing
    // that would do so.
    EXPECT_TRUE(g.prefs().hasKey("chasee5"));
    g.reload();
    EXPECT_EQ(g.find("chasebanner"), nullptr);
}

TEST(GarageChase, TheRecordsAndSettingsOpenClearOfTheBannerAndTheSidePanels) {
    using engine::Rect;
    auto rectOf = [](engine::SceneObject* o) {
        auto* r = o ? o->getComponent<engine::UiRect>() : nullptr;
        EXPECT_TRUE(r && r->laidOut());
        return r && r->laidOut() ? r->screenRect() : Rect{};
    };
    // Unlike the achievements' check, this one lets neighbours overlap by up to half a pixel, as
    // these panels may sit edge to edge and round differently.
    auto apart = [](const Rect& a, const Rect& b) {
        return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
               b.y + b.height <= a.y + 0.5f;
    };
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Garage g;
        g.runtime->input().setScreenSize(w, h);
        ASSERT_NE(g.find("chasebanner"), nullptr);
        g.press("recordsbutton");
        ASSERT_TRUE(g.open("mystatswindow"));
        g.frames(1);
        const Rect records = rectOf(g.find("mystatswindow"));
        EXPECT_TRUE(apart(records, rectOf(g.find("chasebanner")))) << "the records cover the banner";
        EXPECT_TRUE(apart(records, rectOf(g.find("mopoinfomenu")))) << "the records cover the performance labels";
        EXPECT_TRUE(apart(records, rectOf(g.find("mainmenu")))) << "the records cover the menu";
        // The records are closed before the settings open, so the second half measures the
        // settings on their own.
        g.press("mystatswindowback");
        g.press("settingsbutton");
        ASSERT_TRUE(g.open("settingsmenu"));
        g.frames(1);
        const Rect settings = rectOf(g.find("settingsmenu"));
        EXPECT_TRUE(apart(settings, rectOf(g.find("chasebanner")))) << "the settings cover the banner";
        EXPECT_TRUE(apart(settings, rectOf(g.find("dailystatstext")))) << "the settings cover the key hint";
    }
}

TEST(GarageChase, RideItStartsSurvivalAsItsModeButtonDoes) {
    Garage g;
    g.click("chaseride");
    g.frames(2);
    EXPECT_EQ(g.sceneIndex(), content::modes::kSurvivalScene);
    // The same maa value that the free ride button leaves behind in the shop tests.
    EXPECT_EQ(g.prefs().getInt("maa"), 999);
}

// Expert mode keeps the manual gear buttons in the ride; without it, and on bikes 0, 23 and 25,
// the bike only shifts by itself.
TEST(GarageExpertMode, TheRideKeepsItsGearButtonsOnlyInExpertMode) {
    // The first two rows differ in the setting alone, so bike 3 shows that the setting decides.
    // The last keeps expert mode on and changes the bike, so bike 0 shows that the bike can
    // overrule it.
    struct Case {
        int expert, bike;
        bool gears;
    } cases[] = {{0, 3, false}, {1, 3, true}, {1, 0, false}};
    for (const Case& c : cases) {
        Garage g;
        g.prefs().setInt("expertmode", c.expert);
        g.prefs().setInt("mopo", c.bike);
        // Both keys are written before the ride's scene loads; the five frames after it give the
        // ride time to put up or drop its buttons.
        g.runtime->scenes().loadScene(1);
        g.frames(5);
        EXPECT_EQ(g.find("gearbutton") != nullptr, c.gears) << c.expert << " " << c.bike;
        EXPECT_EQ(g.find("gearup") != nullptr, c.gears) << c.expert << " " << c.bike;
    }
}

TEST(GarageEvents, TheMenusCountTheirOpeningsInTheUsageEvents) {
    engine::testing::TempDir dir;
    engine::Log log;
    engine::Analytics analytics(dir.file("events.jsonl"), log);
    engine::Services services;
    services.analytics = &analytics;
    Garage g;
    g.runtime->context().services = &services;
    g.click("leaderboardsbutton");
    g.click("rankingwindowback");
    g.click("customisebutton");
    g.click("openpartsmenu");
    // Read while the analytics object is still alive, so events have to reach the file as they
    // happen and not at shutdown. Nothing here switches sharing on: the local file is written
    // without it.
    const std::string events = engine::testing::readAll(dir.file("events.jsonl"));
    // The quotes are part of the search, so the whole event name must match and not a longer one
    // containing it.
    EXPECT_NE(events.find("\"rankinglistaan\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"avaapartsmenun\""), std::string::npos) << events;
    // The paint menu was never opened. Its absence shows that an event comes from its own menu and
    // not from opening Customise.
    EXPECT_EQ(events.find("\"avaapaintmenun\""), std::string::npos) << events;
}

TEST(GarageLeaderboards, TheGamepadOpensTheBoardsAndBCloses) {
    Garage g;
    // A press is one frame down and one frame up. Without the release, the next press of the same
    // button would look like one long hold.
    auto pad = [&](engine::GamepadButton b) {
        g.runtime->input().setGamepadButton(b, true);
        g.frames(1);
        g.runtime->input().setGamepadButton(b, false);
        g.frames(1);
    };
    auto* nav = g.scene().findObjectOfType<game::MenuNavigator>();
    // The walk stops after 20 steps at most. If the button is never focused, A presses something
    // else and the assertion on the window fails.
    for (int i = 0; i < 20; ++i) {
        engine::Selectable* focus = nav->focused();
        if (focus && focus->object().name == std::string("leaderboardsbutton")) break;
        pad(engine::GamepadButton::DpadDown);
    }
    pad(engine::GamepadButton::A);
    ASSERT_TRUE(g.open("rankingwindow"));
    // The first board is within reach of the pad, and pressing it asks for the board.
    pad(engine::GamepadButton::A);
    g.frames(2);
    EXPECT_EQ(g.text("mydailyscore"), "Leaderboard unavailable");
    // Closing takes no extra frames here: the helper has already run two.
    pad(engine::GamepadButton::B);
    EXPECT_FALSE(g.open("rankingwindow"));
}

TEST(GarageColourSets, TheChosenColoursArePricedByTheBikeAndBoughtTogether) {
    Garage g;
    g.prefs().setInt("coins", 30000);
    g.click("customisebutton");
    g.click("opencolorshop");
    ASSERT_TRUE(g.open("colorshop"));
    EXPECT_EQ(g.childText("oldpaintbuy", "price"), "0");
    g.click("bodycolour3");
    g.click("rimscolour7");
    EXPECT_EQ(g.childText("oldpaintbuy", "price"), "15 000") << "bike 0: 5 000 and 10 000";
    // Colour 12 is what the chassis already wears, so choosing it adds nothing to the total.
    g.click("chassiscolour12");
    EXPECT_EQ(g.childText("oldpaintbuy", "price"), "15 000") << "no change costs nothing";
    // The dearer colours are behind the lock, and a short balance opens the coin shop.
    EXPECT_FALSE(g.open("shopmenu"));
    g.prefs().setInt("coins", 100);
    g.click("bodylock");
    EXPECT_TRUE(g.open("shopmenu"));
    EXPECT_NE(g.find("bodylock"), nullptr);
    g.click("shopmenuback");
    // 10 000 would pay for either area alone, but the set is bought whole or not at all, so
    // neither colour is stored.
    g.prefs().setInt("coins", 10000);
    g.click("oldpaintbuy");
    g.frames(2);
    EXPECT_EQ(g.prefs().getInt("coins"), 10000) << "short of 15 000: nothing bought";
    EXPECT_FALSE(g.prefs().hasKey("0bodycolor"));
    EXPECT_TRUE(g.open("shopmenu")) << "as a part or a bike short of coins";
    // rfind from position 0 asks whether the text starts with the sentence; whatever follows it is
    // left open.
    EXPECT_EQ(g.text("shoptext").rfind("Not enough coins for that yet.", 0), 0u) << g.text("shoptext");
    g.click("shopmenuback");

    // The colours are not chosen again: the selection outlives the trip to the coin shop, and 30
    // 000 - 15 000 leaves 15 000.
    g.prefs().setInt("coins", 30000);
    g.click("oldpaintbuy");
    g.frames(3);
    EXPECT_EQ(g.prefs().getInt("coins"), 15000);
    EXPECT_EQ(g.prefs().getInt("0bodycolor"), 3);
    EXPECT_EQ(g.prefs().getInt("0rimcolor"), 7);
    // The bought rim colour is the rims' paint now, channel by channel (red, blue, green).
    EXPECT_NEAR(g.prefs().getFloat("0rim1color1"), 245 / 255.0f, 1e-3f);
    // The third channel is green in this order. The tolerance of 0.001 is finer than one step of
    // 1/255, about 0.004, so a neighbouring shade would fail.
    EXPECT_NEAR(g.prefs().getFloat("0rim2color3"), 130 / 255.0f, 1e-3f);
    EXPECT_EQ(g.sceneIndex(), 0);
}

TEST(GarageColourSets, OneUnlockOpensTheDearerColoursOfEveryAreaForGood) {
    Garage g;
    g.prefs().setInt("coins", 25000);
    g.click("customisebutton");
    g.click("opencolorshop");
    g.click("rimslock");
    g.frames(1);
    // 25 000 - 5 000 shows the unlock's price, 20 000.
    EXPECT_EQ(g.prefs().getInt("coins"), 5000);
    EXPECT_EQ(g.text("coins"), "5 000") << "the counter keeps its coin text";
    EXPECT_EQ(g.prefs().getInt("unlockedcolors"), 1);
    // Unlocked from the rims, yet the body's lock is gone too: one stored flag serves all the
    // areas.
    EXPECT_EQ(g.find("bodylock"), nullptr);
    g.click("chassiscolour11");
    // A colour from behind the lock can now be chosen and quoted, even though the 5 000 left would
    // not buy it.
    EXPECT_EQ(g.childText("oldpaintbuy", "price"), "40 000");
    g.reload();
    EXPECT_EQ(g.find("rimslock"), nullptr);
}
