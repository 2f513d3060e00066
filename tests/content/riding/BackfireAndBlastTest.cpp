// The backfire's crackle and the crash's blast in the real ride scene.
#include <gtest/gtest.h>

#include "content/ride/Ride.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "tests/content/riding/RealRide.hpp"
#include "tests/game/bike/BikeControlTestAccess.hpp"

namespace riding {
namespace {

TEST(Backfire, TheFlameCracklesFromSoundFiveAndAQuietEngineGivesNeither) {
    RealRide r(1, 0);
    auto* fire = r.rt.scene().find("sound5")->getComponent<AudioSource>();
    ASSERT_NE(fire, nullptr);
    // Too slow for a backfire: no flame, no crackle.
    r.bike().paukkuu();
    EXPECT_FALSE(fire->isPlaying());
    writableDrive(r.bike()).speed = 60;
    writableDrive(r.bike()).motorRPM = 5000;
    r.bike().paukkuu();
    EXPECT_TRUE(fire->isPlaying());
}

TEST(Blast, TheExplosionIsGoneAfterItsTwoHundredSteps) {
    RealRide r(1, 0);
    SceneObject* blast = r.rt.scene().instantiate(content::ridepaths::explosion);
    ASSERT_NE(blast, nullptr);
    const std::string name = blast->name;
    r.rt.runFrames(200, 0.02);
    EXPECT_NE(r.rt.scene().find(name), nullptr) << "still there at its 200th step";
    r.rt.runFrames(1, 0.02);
    EXPECT_EQ(r.rt.scene().find(name), nullptr);
}

} // namespace
} // namespace riding
