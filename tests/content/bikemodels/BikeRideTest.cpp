// Each bike on a flat street: it settles on its springs, and at full throttle with its own
// base values it gets going without flipping or throwing its rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/bikemodels/Bikes.hpp"
#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/store/Store.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/gyro.hpp"

using namespace engine;

namespace {

std::unique_ptr<Store> storeFor(int bike) {
    auto p = makeMemoryStore();
    p->setInt("mopo", bike);
    p->setInt("maa", 1);
    content::storeBaseValues(*p, bike);
    return p;
}

struct Street {
    explicit Street(int bike)
        : h(
              [](Scene& s) {
                  SceneObject* ground = s.createObject("street");
                  ground->tag = "Street";
                  ground->transform().setPosition({0, -1, 0});
                  ground->addComponent<BoxCollider>()->setSize({4000, 2, 40});
                  s.createObject("Main Camera")->addComponent<game::gyro>();
              },
              options(bike)) {
        content::registerBikes(h.runtime.templates());
        mopo = h.scene().instantiate(content::bikeAssetPath(bike), {-1500, 1.1f, 0}, Quaternion::euler(0, 90, 0));
        mopo->name = "mopo";
    }
    static RuntimeOptions options(int bike) {
        RuntimeOptions o;
        o.store = storeFor(bike);
        return o;
    }
    game::BikeControl& bike() { return *mopo->getComponent<game::BikeControl>(); }
    float uprightness() { return Vector3::dot(mopo->transform().up(), Vector3::up()); }

    Harness h;
    SceneObject* mopo = nullptr;
};

} // namespace

class BikeOnTheStreet : public ::testing::TestWithParam<int> {};

TEST_P(BikeOnTheStreet, SettlesUprightAndRidesUpToSpeedAtFullThrottle) {
    const int n = GetParam();
    Street st(n);
    st.h.frames(100); // two seconds to drop and settle
    RigidBody* rb = st.mopo->getComponent<RigidBody>();
    EXPECT_GT(st.uprightness(), 0.99f);
    EXPECT_LT(rb->velocity().magnitude(), 0.2f);
    // Resting on its wheels, not on its belly: the frame stays clear of the road.
    EXPECT_GT(st.mopo->transform().position().y, 0.4f);
    EXPECT_EQ(st.bike().live.ready, 1);
    Transform* player = st.mopo->transform().findInDescendants("Player");
    ASSERT_NE(player, nullptr) << "the rider is still on";
    const Vector3 seatedAt = player->localPosition();

    const float top = static_cast<float>(content::bikeStats(n).speed);
    float fastest = 0;
    // The turbo pulls the front up on its own under throttle; its rider leans forward to hold
    // it down, as the tilt that cancels the turbo's lift.
    if (n == 12) st.h.input().setAcceleration({0.2f, 0, 0});
    st.bike().input.accelFwd = 1;
    for (int i = 0; i < 500; ++i) {
        st.h.frames(1);
        fastest = std::max(fastest, st.bike().drive().speed);
        ASSERT_GT(st.uprightness(), 0.95f) << "flipped at step " << i;
        ASSERT_FALSE(st.bike().live.crash) << "fell at step " << i;
    }
    // Ten seconds of throttle: well on the way to the top speed, and never past it by much.
    EXPECT_GT(fastest, std::min(0.6f * top, 90.0f)) << content::bikeStats(n).name;
    EXPECT_LT(fastest, top + 10) << content::bikeStats(n).name;
    EXPECT_GT(st.bike().drive().currentGear, 1) << "the gearbox shifted up";
    EXPECT_GT(st.mopo->transform().position().x, -1500 + 50);
    EXPECT_NE(st.mopo->transform().findInDescendants("Player"), nullptr);
    EXPECT_LT(Vector3::distance(player->localPosition(), seatedAt), 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Bikes, BikeOnTheStreet, ::testing::Range(0, content::kBikeCount));
