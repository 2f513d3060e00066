// The bicycle rider's fall figure is built with the rider and reused: after a fall and a restart
// it waits exactly as a newly built one would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/common/TemplatePaths.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/bicycle/biker_logic_mecanim.hpp"
#include "tests/content/bicycle/BicycleRide.hpp"

using namespace engine;
using bicycletest::BicycleRide;

namespace {

// What a figure is below its root: each part's name, place in the tree, pose, activity and
// bodies' motion, in order.
std::vector<std::string> shape(SceneObject& root) {
    std::vector<std::string> out;
    auto walk = [&](auto& self, Transform& t, int depth) -> void {
        const Vector3 p = t.localPosition();
        const Quaternion q = t.localRotation();
        std::string line = std::to_string(depth) + " " + t.object().name + " " + std::to_string(p.x) + " " +
                           std::to_string(p.y) + " " + std::to_string(p.z) + " " + std::to_string(q.x) + " " +
                           std::to_string(q.y) + " " + std::to_string(q.z) + " " + std::to_string(q.w) +
                           (t.object().activeSelf() ? " on" : " off");
        if (auto* b = t.object().getComponent<RigidBody>())
            line += " v" + std::to_string(b->velocity().magnitude()) + " w" +
                    std::to_string(b->angularVelocity().magnitude()) + (b->useGravity() ? " g" : " -");
        out.push_back(line);
        for (Transform* c : t.children()) self(self, *c, depth + 1);
    };
    for (Transform* c : root.transform().children()) walk(walk, *c, 0);
    return out;
}

} // namespace

TEST(BicycleRagdoll, AFigureTakenAgainAfterAFallIsAsANewOne) {
    BicycleRide r;
    auto* rider = r.rt.scene().find("char_anim")->getComponent<game::biker_logic_mecanim>();
    SceneObject* parked = rider->parkedRagdoll();
    ASSERT_NE(parked, nullptr) << "built with the rider";
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(r.rt.scene().find("char_ragDoll(Clone)"), nullptr) << "no figure in the ride before a fall";

    r.body().setVelocity({0, 0, 8});
    rider->createRagDoll();
    EXPECT_EQ(r.rt.scene().find("char_ragDoll(Clone)"), parked) << "the fall takes the built figure";
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_EQ(rider->parkedRagdoll(), nullptr);
    r.rt.runFrames(100, 0.02); // the figure tumbles and comes to rest

    r.hub().restartBike = true; // as the restart button asks
    r.rt.runFrames(2, 0.02);
    ASSERT_EQ(rider->parkedRagdoll(), parked) << "back on the bicycle, the figure waits again";
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(r.rt.scene().find("char_ragDoll(Clone)"), nullptr);

    SceneObject* fresh = r.rt.scene().instantiate(content::bicyclepaths::ragdoll, {0, -500, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(shape(*parked), shape(*fresh));
    EXPECT_EQ(parked->transform().position(), fresh->transform().position());

    // The next fall takes it once more.
    rider->createRagDoll();
    EXPECT_EQ(r.rt.scene().find("char_ragDoll(Clone)"), parked);
}
