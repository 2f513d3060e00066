/*
 * Runs the turbo whistle in a small scene and checks how it follows the throttle. Each fixed step
 * with the throttle on and the revs up raises laskuri, which sets the source's pitch and volume. A
 * step without them clears it and, after a long enough hold, asks sound1 for the blow-off and the
 * bike for the backfire. Call live() before hold(), since nothing is counted until the bike has
 * been looked up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Harness.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/turbosound.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

using namespace engine;

namespace {

// Counts what the turbo asks of the sound player and of the bike.
struct Calls : Behaviour {
    int blowoffs = 0, backfires = 0;
    void soitablowoff() { ++blowoffs; }
    void paukkuuturbo() { ++backfires; }
    const MessageTable* messages() const override {
        static const MessageTable t =
            Messages<Calls>().on("soitablowoff", &Calls::soitablowoff).on("paukkuuturbo", &Calls::paukkuuturbo).table;
        return &t;
    }
};

void buildTurbo(Scene& s) {
    // The controller is only read here: disabled, it never drives.
    SceneObject* bike = s.createObject("mopo");
    bike->addComponent<game::BikeControl>()->setEnabled(false);
    bike->addComponent<Calls>();
    // Counters of its own, apart from the bike's, so a blow-off sent to the wrong object shows up
    // as a missing count here.
    s.createObject("sound1")->addComponent<Calls>();
    SceneObject* turbo = s.createObject("sound4");
    auto* src = turbo->addComponent<AudioSource>();
    src->clip = makeClip("whistle", std::vector<float>(4410, 0.1f));
    src->loop = true;
    turbo->addComponent<game::turbosound>();
}

RuntimeOptions storeWithBike(int mopo) {
    RuntimeOptions o;
    o.store = makeMemoryStore();
    // Stored before the harness exists, because the turbo decides by this number whether it stays
    // in the scene.
    o.store->setInt("mopo", mopo);
    return o;
}

struct Turbo {
    Harness h;
    explicit Turbo(int mopo = 12) : h(buildTurbo, storeWithBike(mopo)) {}

    game::turbosound* turbo() { return h.component<game::turbosound>("sound4"); }
    game::BikeControl& bike() { return *h.component<game::BikeControl>("mopo"); }
    AudioSource& source() { return *h.component<AudioSource>("sound4"); }
    Calls& player() { return *h.component<Calls>("sound1"); }
    Calls& bikeCalls() { return *h.component<Calls>("mopo"); }
    void live() { h.fixedSteps(55); } // past the one-second look-up
    // Throttle and revs stay set on return, so plain fixedSteps afterwards still run as held.
    void hold(int steps) {
        bike().input.accelFwd = 1;
        writableDrive(bike()).motorRPM = 3000;
        h.fixedSteps(steps);
    }
    void release() {
        bike().input.accelFwd = 0;
        h.fixedSteps(1);
    }
};

} // namespace

TEST(turbosound, OnlyBikeTwelveKeepsItsTurbo) {
    for (int mopo : {0, 1, 11, 13, 12}) {
        Turbo t(mopo);
        t.h.frames(2);
        EXPECT_EQ(t.h.find("sound4") != nullptr, mopo == 12) << "bike " << mopo;
    }
}

TEST(turbosound, FindsTheBikeOneSecondAfterStart) {
    Turbo t;
    t.h.fixedSteps(2);
    ASSERT_NE(t.turbo(), nullptr);
    EXPECT_EQ(t.turbo()->toimii, 1);
    EXPECT_TRUE(t.source().isPlaying());
    EXPECT_EQ(t.turbo()->sound3.get(), t.h.find("sound1"));
    EXPECT_EQ(t.turbo()->ready, 0);
    EXPECT_EQ(t.turbo()->kaasupolin.get(), nullptr);
    // 2 + 10 steps of 0.02 s make 0.24 s, short of the look-up; the 45 below bring it to 1.14 s.
    t.hold(10);
    EXPECT_EQ(t.turbo()->laskuri, 0) << "nothing is counted before the look-up";
    t.h.fixedSteps(45);
    EXPECT_EQ(t.turbo()->ready, 1);
    EXPECT_EQ(t.turbo()->kaasupolin.get(), t.h.find("mopo"));
}

// laskuri has to be above 1 at the release: after 1 held step it is cleared in silence, after 2 it
// sends one blow-off and one backfire, and 30 send no more than 2 did.
TEST(turbosound, BlowoffNeedsTwoHeldSteps) {
    struct Case {
        int held;
        int blowoffs;
    } cases[] = {{1, 0}, {2, 1}, {30, 1}};
    for (const Case& c : cases) {
        Turbo t;
        t.live();
        t.hold(c.held);
        EXPECT_EQ(t.turbo()->laskuri, c.held);
        t.release();
        EXPECT_EQ(t.turbo()->laskuri, 0) << "held " << c.held;
        EXPECT_EQ(t.player().blowoffs, c.blowoffs) << "held " << c.held;
        EXPECT_EQ(t.bikeCalls().backfires, c.blowoffs) << "held " << c.held;
        t.h.fixedSteps(5);
        EXPECT_EQ(t.player().blowoffs, c.blowoffs) << "one release, one blow-off";
    }
}

TEST(turbosound, IdlingRevsCountAsReleased) {
    Turbo t;
    t.live();
    t.hold(5);
    // The throttle is still down from hold(), so the low revs alone end the count.
    writableDrive(t.bike()).motorRPM = 10;
    t.h.fixedSteps(1);
    EXPECT_EQ(t.turbo()->laskuri, 0);
    EXPECT_EQ(t.player().blowoffs, 1);
}

TEST(turbosound, PitchAndVolumeSaturateAfterAHundredSteps) {
    Turbo t;
    t.live();
    t.hold(1);
    // Each counted step adds 0.005 to a pitch of 0.5 and 0.006 to a volume of 0.2, so 100 steps
    // reach 1.0 and 0.8. laskuri stops at 100, which holds both there.
    EXPECT_NEAR(t.source().pitch, 0.505f, 1e-6f);
    EXPECT_NEAR(t.source().volume, 0.206f, 1e-6f);
    t.hold(99);
    EXPECT_EQ(t.turbo()->laskuri, 100);
    EXPECT_NEAR(t.turbo()->pitch, 1.0f, 1e-6f);
    EXPECT_NEAR(t.turbo()->volume, 0.8f, 1e-6f);
    t.hold(50);
    EXPECT_EQ(t.turbo()->laskuri, 100);
    EXPECT_NEAR(t.source().pitch, 1.0f, 1e-6f);
    EXPECT_NEAR(t.source().volume, 0.8f, 1e-6f);
    t.release();
    EXPECT_NEAR(t.source().pitch, 0.5f, 1e-6f);
    EXPECT_NEAR(t.source().volume, 0.2f, 1e-6f);
}

TEST(turbosound, AnUnreadableBikeKeepsTheCount) {
    Turbo t;
    t.live();
    t.hold(20);
    t.turbo()->kaasupolin.reset(nullptr);
    // The throttle is still held, yet without a controller a step neither counts on nor passes for
    // a release.
    t.h.fixedSteps(10);
    EXPECT_EQ(t.turbo()->laskuri, 20);
    EXPECT_EQ(t.player().blowoffs, 0);
}

TEST(turbosound, ClearedReadyFreezesTheTurbo) {
    // What the fall and the pause do.
    Turbo t;
    t.live();
    t.hold(20);
    t.turbo()->ready = 0;
    t.source().mute = true;
    t.release();
    t.h.fixedSteps(5);
    EXPECT_EQ(t.turbo()->laskuri, 20);
    EXPECT_EQ(t.player().blowoffs, 0);
    // The count of 20 outlived the freeze and the throttle is already up, so the first live step
    // sends the blow-off that was held back.
    t.turbo()->ready = 1;
    t.h.fixedSteps(1);
    EXPECT_EQ(t.player().blowoffs, 1);
}

TEST(turbosound, ResetttLooksTheBikeUpAgainAndWaits) {
    Turbo t;
    t.live();
    t.turbo()->kaasupolin.reset(nullptr);
    t.h.find("sound4")->sendMessage("resettt");
    EXPECT_EQ(t.turbo()->ready, 0);
    EXPECT_EQ(t.turbo()->kaasupolin.get(), t.h.find("mopo"));
}

TEST(turbosound, Toimiinyt2RemovesTheObject) {
    Turbo t;
    t.live();
    t.h.find("sound4")->sendMessage("toimiinyt2");
    t.h.frames(1);
    EXPECT_EQ(t.h.find("sound4"), nullptr);
}
