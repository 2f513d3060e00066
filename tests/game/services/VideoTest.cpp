// Rewarded sponsor reels and the interstitial: rewards only on a reel watched to the end.
#include <gtest/gtest.h>

#include <limits>

#include "engine/app/Harness.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SponsorReel.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeAnimation.hpp"
#include "game/progress/restart.hpp"
#include "game/services/RewardedVideoButton.hpp"
#include "game/services/mainosnayta.hpp"

using namespace engine;

namespace {

// Two clocks run here: now, which the sponsor layer reads for its limits, and the frames, which
// move the reel along. ads, services and now are declared before h so that they outlive the scene
// using them. The clock's lambda captures this, so a Garage must stay where it was made.
struct Garage {
    AdService ads;
    Services services;
    double now = 1000; // the sponsor layer's clock, wound by the fixture
    Harness h{[](Scene& s) {
        for (const char* name :
             {"coins", "garagetext", "doublecoinstext", "refilltext2", "videobikepreviewtext", "refilltext"})
            s.createObject(name)->addComponent<Text>();
        s.createObject("garagebutton");
        s.createObject("testdriveads");
        SceneObject* window = s.createObject("refillwindow");
        // The third part starts hidden. It is the notice that the refill test expects to be
        // switched on when no reel can be had.
        for (int i = 0; i < 3; ++i) s.createObject("part" + std::to_string(i), window)->setActive(i != 2);
    }};
    game::RewardedVideoButton* button = nullptr;

    Garage() {
        ads.clock = [this] { return now; };
        services.ads = &ads;
        h.runtime.context().services = &services;
    }
    // Kept out of the constructor so that a test can store values first: the button reads them
    // when it starts. The frame at the end lets it start and write its text.
    void makeButton() {
        button = h.scene().createObject("videobutton")->addComponent<game::RewardedVideoButton>();
        button->garagebutton = h.find("garagebutton");
        button->garagebuttontext = h.find("garagetext");
        h.frames(1);
    }
    // Looks the reel up anew each time, since its object is removed when it ends. Null means that
    // no reel is on.
    SponsorReel* reel() {
        SceneObject* o = h.scene().findAny("sponsorreel");
        return o ? o->getComponent<SponsorReel>() : nullptr;
    }
    // Moves the sponsor clock and the frames by the same reel length, plus five frames to let the
    // end be handled. A reel of 10 s would take 10 / 0.02 + 5 = 505 frames.
    void watch() {
        now += AdService::ReelSeconds;
        h.frames(static_cast<int>(AdService::ReelSeconds / 0.02f) + 5);
    }
    // Long enough after a reel for the next one to be offered.
    void later() { now += 600; }
    // Watches for 2 s, which is 100 frames, and then closes the reel; the frame after that removes
    // it. A failed ASSERT here leaves just this helper, and the calling test carries on.
    void skip() {
        h.frames(100);
        now += 2;
        ASSERT_TRUE(reel());
        reel()->close();
        h.frames(1);
    }
    std::string text(const char* name) { return h.find(name)->getComponent<Text>()->text; }
};

} // namespace

TEST(Videos, TheGarageOfferPaysThirtyThousandOnlyForAReelWatchedToTheEnd) {
    Garage g;
    // This value puts the garage offer up. The paid reward sets it back to 0, while a skipped reel
    // has to leave it at 1.
    g.h.prefs().setInt("playedthegame", 1);
    g.h.prefs().setInt("coins", 100);
    g.makeButton();
    EXPECT_EQ(g.text("garagetext"), "Hey!\nWatch video\nGet 30k");

    g.button->call("playgaragevideo");
    ASSERT_TRUE(g.reel());
    g.h.frames(1);
    EXPECT_EQ(g.text("garagetext"), "Not\nready") << "one reel at a time";
    g.skip();
    EXPECT_EQ(g.reel(), nullptr);
    EXPECT_TRUE(g.h.log().contains("Video was skipped."));
    EXPECT_EQ(g.h.prefs().getInt("coins"), 100);
    EXPECT_EQ(g.h.prefs().getInt("playedthegame"), 1) << "a skipped video leaves the offer up";
    EXPECT_EQ(g.h.prefs().getInt("videorecord"), 0);
    EXPECT_EQ(g.text("garagetext"), "Hey!\nWatch video\nGet 30k");

    g.button->playgaragevideo();
    // The reel plays on while the garage is paused.
    g.h.time().timeScale = 0;
    // Time stands still at a scale of 0, so the reel must count unscaled time to reach its end and
    // pay 100 + 30000 = 30100.
    g.watch();
    EXPECT_EQ(g.reel(), nullptr);
    EXPECT_EQ(g.h.prefs().getInt("coins"), 30100);
    EXPECT_EQ(g.text("coins"), "30 100") << "the garage counter in coin text";
    EXPECT_EQ(g.h.prefs().getInt("playedthegame"), 0);
    EXPECT_EQ(g.h.prefs().getInt("videorecord"), 1);
    EXPECT_EQ(g.h.prefs().getInt("doublecoinswatched"), 1);
    EXPECT_EQ(g.h.find("garagebutton")->transform().position().x, 9990.0f);
}

TEST(Videos, TheTenthBonusVideoUnlocksTheBonusBike) {
    Garage g;
    // Starting at 8, the first reel makes 9 and leaves 10 - 9 = 1 to watch. The skipped one adds
    // nothing, and the next reaches 10 and unlocks the bike.
    g.h.prefs().setInt("videoswatched", 8);
    g.makeButton();
    g.button->playbonusvideo();
    g.watch();
    EXPECT_EQ(g.text("videobikepreviewtext"), "Watch\n1 videos\nto unlock");
    EXPECT_EQ(g.h.prefs().getInt("unlocked13"), 0);
    // A reel watched through holds the next one back for a while, so the clock is moved on. After
    // the skip below no such wait is needed.
    g.later();
    g.button->playbonusvideo();
    g.skip();
    EXPECT_EQ(g.h.prefs().getInt("videoswatched"), 9);
    g.button->playbonusvideo();
    g.watch();
    EXPECT_EQ(g.h.prefs().getInt("videoswatched"), 10);
    EXPECT_EQ(g.h.prefs().getInt("unlocked13"), 1);
    EXPECT_EQ(g.h.prefs().getInt("bonusbike2"), 1);
    EXPECT_EQ(g.text("videobikepreviewtext"), "?");
    // Counts the reels watched to the end in this test: two, without the skipped one.
    EXPECT_EQ(g.h.prefs().getInt("videorecord"), 2);
}

TEST(Videos, TheRefillFillsTheTankToTheRestartCapacity) {
    for (int old : {0, 1}) {
        Garage g;
        auto* r = g.h.scene().createObject("restart")->addComponent<game::restart>();
        // Picks the tank size: 10 for 0 and 5 for 1. The refill must take its amount from the
        // restart component, not from a fixed number.
        r->isoldnow = old;
        g.makeButton();
        g.button->playrefillvideo();
        EXPECT_EQ(g.text("refilltext2"), "Watch video");
        g.watch();
        EXPECT_EQ(g.h.prefs().getInt("howmany"), old ? 5 : 10);
        EXPECT_EQ(g.h.prefs().getInt("videorecord"), 1);
    }
    // No reel to be had: the offer says so and opens the window's notice.
    Garage g;
    // Switched off before the button starts, so from here on no reel is ready. The two offers that
    // check readiness change their text, and the bonus video reaches the service and fails there.
    g.ads.enabled = false;
    g.makeButton();
    g.button->playrefillvideo();
    EXPECT_EQ(g.text("refilltext2"), "Try again later");
    EXPECT_TRUE(g.h.find("refillwindow")->transform().getChild(2)->object().activeSelf());
    EXPECT_EQ(g.h.prefs().getInt("adsend"), 1);
    g.button->rewardvideo();
    EXPECT_EQ(g.text("doublecoinstext"), "Try again later");
    g.button->playbonusvideo(); // no readiness check: the service answers failed
    EXPECT_TRUE(g.h.log().contains("Video failed to show."));
    EXPECT_EQ(g.h.prefs().getInt("videorecord"), 0);
}

TEST(Videos, TheTestDriveStartsEvenWhenItWasDoneToday) {
    Garage g;
    // The mark moves the offer out of sight at start but doesn't block playgaragevideo2, which is
    // called directly below and still sets up the ride.
    g.h.prefs().setInt("testdrivedone", 1);
    g.makeButton();
    EXPECT_EQ(g.h.find("testdriveads")->transform().position().x, 9990.0f);
    g.button->playgaragevideo2();
    g.watch();
    Store& p = g.h.prefs();
    EXPECT_EQ(p.getInt("testdriveison"), 1);
    EXPECT_EQ(p.getInt("mopo"), 14) << "the test bike, the one bike of the table no garage sells";
    EXPECT_EQ(p.getInt("maa"), 6);
    EXPECT_EQ(p.getInt("arvospeed"), 320);
    EXPECT_EQ(p.getInt("arvoacc"), 300);
    EXPECT_EQ(p.getInt("arvowheelie"), 60);
    EXPECT_EQ(p.getInt("arvogrip"), 80);
    EXPECT_EQ(p.getInt("arvobraking"), 80);
}

TEST(Videos, TheRideRefillPaysTenThousandAndAGameOverShowsTheCardOnce) {
    Garage g;
    g.h.scene().createObject("refillbutton");
    auto* ride = g.h.scene().createObject("videoad")->addComponent<game::videogamemode>();
    g.h.prefs().setInt("coins", 5);
    // The ride is paused while the offer is open. Closing the reel has to set time running again
    // even when it was skipped and paid nothing.
    g.h.time().timeScale = 0;
    ride->call("playrefillvideo");
    g.skip();
    EXPECT_FLOAT_EQ(g.h.time().timeScale, 1.0f);
    EXPECT_EQ(g.h.prefs().getInt("coins"), 5);
    ride->playrefillvideo();
    g.watch();
    EXPECT_EQ(g.h.prefs().getInt("coins"), 10005);
    // Consent is given in advance so that GameOver brings up a card and not the question about
    // cards.
    g.ads.settings.cards = CardConsent::Yes;
    // The ride's counter shows plain digits, unlike the garage counter, which would group them as
    // "10 005".
    EXPECT_EQ(g.text("coins"), "10005");
    EXPECT_EQ(g.h.prefs().getInt("videorecord"), 1) << "only the reel watched through counts";
    EXPECT_EQ(g.h.find("refillbutton")->transform().position().x, 9900.0f);

    auto* over = g.h.scene().createObject("interstitial")->addComponent<game::mainosnayta>();
    g.h.frames(1);
    over->call("GameOver");
    SceneObject* card = g.h.scene().findAny("sponsorcard");
    ASSERT_TRUE(card);
    auto* reel = card->getComponent<SponsorReel>();
    // After 50 frames the card is 1 s old and close must do nothing. With the extra frame and the
    // 110 below it reaches 161 frames, or 3.22 s, and may be closed.
    g.h.frames(50);
    reel->close();
    g.h.frames(1);
    EXPECT_TRUE(g.h.scene().findAny("sponsorcard")) << "closable only after 3 s";
    g.h.frames(110);
    reel->close();
    g.h.frames(1);
    EXPECT_FALSE(g.h.scene().findAny("sponsorcard"));
    over->GameOver();
    EXPECT_FALSE(g.h.scene().findAny("sponsorcard")) << "loaded once per scene start";
}

// Coins start 5 below the largest int and the two counters right at it, so a plain addition would
// overflow in each row. The sums have to stop at the top value.
TEST(Videos, PayoutsAndCountsStopAtTheLargestBalance) {
    const int top = std::numeric_limits<int>::max();
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing and get their
        // Garage passed in.
        const char* name;
        void (*play)(Garage&);
        const char* key;
        int before;
    };
    const Case cases[] = {
        {"30k offer", [](Garage& g) { g.button->playgaragevideo(); }, "coins", top - 5},
        {"double coins", [](Garage& g) { g.button->rewardvideo(); }, "coins", top - 5},
        {"ride refill", [](Garage& g) { g.h.find("videoad")->getComponent<game::videogamemode>()->playrefillvideo(); },
         "coins", top - 5},
        {"bonus count", [](Garage& g) { g.button->playbonusvideo(); }, "videoswatched", top},
        {"reel count", [](Garage& g) { g.button->playbonusvideo(); }, "videorecord", top},
    };
    for (const Case& c : cases) {
        Garage g;
        g.h.prefs().setInt("playedthegame", 1);
        g.h.prefs().setInt(c.key, c.before);
        // Each row builds the objects for all five plays, so the table needs to name just the
        // call, the key and the starting value.
        g.h.scene().createObject("videoad")->addComponent<game::videogamemode>();
        auto* anim = g.h.scene().createObject("Player")->addComponent<game::BikeAnimation>();
        anim->rewardcoins = 10000;
        g.makeButton();
        c.play(g);
        g.watch();
        EXPECT_EQ(g.h.prefs().getInt(c.key), top) << c.name;
    }
}

TEST(Videos, TheRideEndOfferShowsWithTheEndWindowAndPaysTheRideRewardAndAGas) {
    Garage g;
    SceneObject* menu = g.h.scene().createObject("gamemenu");
    menu->addComponent<Text>()->text = "You crashed";
    // The pause panel at its normal place means the ride is paused, not over. The offer tells the
    // two apart by where this panel stands.
    SceneObject* pause = g.h.scene().createObject("pausepanel", menu);
    auto* anim = g.h.scene().createObject("Player")->addComponent<game::BikeAnimation>();
    anim->rewardcoins = 10000;
    auto* r = g.h.scene().createObject("restart")->addComponent<game::restart>();
    r->isoldnow = 1;
    SceneObject* offer = g.h.scene().createObject("doublecoins", menu);
    // A position other than the origin shows that the offer goes back to where it was placed: from
    // -300 to 9990 and back to -300.
    offer->transform().setLocalPosition({-300, -100, 0});
    auto* b = offer->addComponent<game::RewardedVideoButton>();
    // Set before the first frame, so the component already starts as the ride's offer and hides
    // while the pause panel is up.
    b->rideend = true;
    g.h.frames(1);
    EXPECT_EQ(offer->transform().localPosition().x, 9990.0f) << "paused: the ride is not over";

    pause->transform().setLocalPosition({9990, 0, 0}); // the crash takes the pause bar away
    g.h.frames(1);
    EXPECT_EQ(offer->transform().localPosition().x, -300.0f);

    g.h.prefs().setInt("coins", 50);
    // One below the capacity of 5 that isoldnow 1 gives, so the extra gas still fits. The skip
    // must leave both 50 and 4 alone; the full reel makes them 10050 and 5.
    g.h.prefs().setInt("howmany", 4);
    b->rewardvideo();
    EXPECT_EQ(g.text("doublecoinstext"), "Watch video\nGet 10000 coins\n& 1 Gas");
    g.skip();
    EXPECT_EQ(g.h.prefs().getInt("coins"), 50);
    EXPECT_EQ(g.h.prefs().getInt("howmany"), 4);
    b->rewardvideo();
    g.watch();
    EXPECT_EQ(g.h.prefs().getInt("coins"), 10050);
    EXPECT_EQ(g.h.prefs().getInt("howmany"), 5);
    EXPECT_EQ(g.h.prefs().getInt("videorecord"), 1);
    EXPECT_EQ(g.h.prefs().getInt("doublecoinswatched"), 1);

    // A full tank stays full.
    Garage full;
    full.h.scene().createObject("restart")->addComponent<game::restart>()->isoldnow = 1;
    // Already at capacity: the reward's extra gas must not raise it to 6.
    full.h.prefs().setInt("howmany", 5);
    full.makeButton();
    full.button->rewardvideo();
    full.watch();
    EXPECT_EQ(full.h.prefs().getInt("howmany"), 5);
}

TEST(Videos, TheCapHoldsReelsBackForAGapAfterOneAndPastSoManyAnHour) {
    Garage g;
    // The last step below works out its time from this start value, so a different start in the
    // fixture would break it.
    ASSERT_EQ(g.now, 1000);
    g.ads.settings.reelsPerHour = 3;
    g.ads.settings.reelGapSeconds = 90;
    g.h.prefs().setInt("playedthegame", 1);
    g.makeButton();
    g.button->playbonusvideo();
    g.watch();
    g.h.frames(1);
    EXPECT_FALSE(g.ads.isReady("x")) << "just after a reel watched through";
    EXPECT_EQ(g.text("garagetext"), "Not\nready");
    g.button->rewardvideo();
    EXPECT_EQ(g.text("doublecoinstext"), "Try again later");
    // The gap runs from the end of the reel: 89 s later it still holds, and at 91 s it is over.
    g.now += 89;
    EXPECT_FALSE(g.ads.isReady("x"));
    g.now += 2;
    EXPECT_TRUE(g.ads.isReady("x"));

    // A skipped reel keeps no gap, but counts towards the hour.
    g.button->playbonusvideo();
    g.skip();
    EXPECT_TRUE(g.ads.isReady("x"));
    g.button->playbonusvideo();
    g.skip();
    EXPECT_FALSE(g.ads.isReady("x")) << "three reels started within the hour";
    g.button->playbonusvideo(); // no readiness check: the service refuses
    EXPECT_EQ(g.reel(), nullptr);
    EXPECT_EQ(g.h.prefs().getInt("videoswatched"), 1);
    g.now = 1000 + 3600; // an hour after the first reel began
    // At exactly 3600 s the first reel no longer counts. Two of the three allowed starts remain
    // within the hour, so another reel may begin.
    EXPECT_TRUE(g.ads.isReady("x"));
}

TEST(Videos, TheSponsorCardAsksOnceAndKeepsTheAnswer) {
    for (bool yes : {false, true}) {
        Garage g;
        int answers = 0;
        // Starts as the opposite of the expected answer, so the check below can't pass unless the
        // callback has run.
        bool kept = !yes;
        g.ads.onCardConsent = [&](bool a) {
            ++answers;
            kept = a;
        };
        auto* over = g.h.scene().createObject("interstitial")->addComponent<game::mainosnayta>();
        g.h.frames(1);
        over->GameOver();
        SceneObject* card = g.h.scene().findAny("sponsorcard");
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->getComponent<SponsorReel>()->asking);
        EXPECT_EQ(g.ads.interstitialsShown(), 0) << "the question is no card";
        g.h.runtime.input().setKey(yes ? Key::Y : Key::N, true);
        g.h.frames(1);
        g.h.runtime.input().setKey(yes ? Key::Y : Key::N, false);
        g.h.frames(2); // gone once the key is up
        EXPECT_FALSE(g.h.scene().findAny("sponsorcard"));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(kept, yes);

        // The next crash, past the cards' gap: a card only after a yes, and never a second question.
        g.now += g.ads.settings.cardGapSeconds;
        // A component shows its card once, so a new one stands in for the next scene start. After
        // a no, GameOver must stay silent here.
        auto* next = g.h.scene().createObject("interstitial2")->addComponent<game::mainosnayta>();
        g.h.frames(1);
        next->GameOver();
        SceneObject* second = g.h.scene().findAny("sponsorcard");
        EXPECT_EQ(second != nullptr, yes);
        if (second) { EXPECT_FALSE(second->getComponent<SponsorReel>()->asking); }
        EXPECT_EQ(g.ads.interstitialsShown(), yes ? 1 : 0);
        EXPECT_EQ(answers, 1);

        // Within the gap no card comes, even to a rider who said yes.
        g.now += 10;
        // A new component again, so that the gap alone holds the card back: just 10 s have passed
        // since the last one.
        auto* third = g.h.scene().createObject("interstitial3")->addComponent<game::mainosnayta>();
        g.h.frames(1);
        third->GameOver();
        EXPECT_EQ(g.ads.interstitialsShown(), yes ? 1 : 0);
    }
}
