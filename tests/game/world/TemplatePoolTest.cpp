// The pool of template copies: made ahead and parked, taken where a hit needs one, parked again by
// the timed clean-up and taken once more as good as new; a copy the pool did not make is destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Templates.hpp"
#include "game/world/TemplatePool.hpp"

using namespace engine;

namespace {

// Counts how often it was begun again.
class again : public Behaviour, public game::Reusable {
public:
    int starts = 0, reuses = 0;
    void start() override { ++starts; }
    void reuse() override { ++reuses; }
};

struct Pool {
    Harness h{[](Scene& s) { s.createObject("templatepool")->addComponent<game::TemplatePool>(); }};
    game::TemplatePool* pool = nullptr;
    Pool() {
        h.runtime.templates().add("test/debris", [](Scene& s) {
            SceneObject* root = s.createObject("debris");
            root->addComponent<again>();
            SceneObject* plank = s.createObject("plank", root);
            plank->transform().setLocalPosition({0, 1, 0});
            plank->addComponent<BoxCollider>();
            plank->addComponent<RigidBody>()->setUseGravity(false);
            return root;
        });
        pool = h.component<game::TemplatePool>("templatepool");
        pool->prepare("test/debris", 2);
        h.frames(1);
    }
};

} // namespace

TEST(TemplatePool, CopiesWaitParkedAndAreTakenWhereTheHitIs) {
    Pool p;
    EXPECT_EQ(p.pool->parked("test/debris"), 2);
    EXPECT_EQ(p.h.find("debris(Clone)"), nullptr) << "parked copies are out of the ride";
    SceneObject* a = game::world::make(p.h.scene(), "test/debris", {10, 0, 5});
    SceneObject* b = game::world::make(p.h.scene(), "test/debris", {20, 0, 5});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, a);
    EXPECT_EQ(a->name, "debris(Clone)");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), (Vector3{10, 0, 5}));
    EXPECT_EQ(p.pool->parked("test/debris"), 0);
    // With none parked, a new copy is made as without the pool.
    SceneObject* c = game::world::make(p.h.scene(), "test/debris", {30, 0, 5});
    ASSERT_NE(c, nullptr);
    std::shared_ptr<bool> cAlive = c->aliveToken();
    p.h.frames(1);
    EXPECT_EQ(a->getComponent<again>()->starts, 1);
    game::world::remove(p.h.scene(), *c);
    p.h.frames(1);
    EXPECT_FALSE(*cAlive) << "not the pool's: destroyed";
}

TEST(TemplatePool, AParkedCopyComesBackAsTheTemplateMadeIt) {
    Pool p;
    SceneObject* a = game::world::make(p.h.scene(), "test/debris", {10, 0, 0});
    p.h.frames(2);
    // In the ride it was knocked about.
    Transform* plank = a->transform().find("plank");
    auto* body = plank->object().getComponent<RigidBody>();
    body->setUseGravity(true);
    body->setVelocity({5, 5, 0});
    p.h.fixedSteps(10);
    plank->setParent(nullptr, true);
    game::world::remove(p.h.scene(), *a);
    std::shared_ptr<bool> alive = a->aliveToken();
    p.h.frames(1);
    EXPECT_TRUE(*alive);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->name, "parked");
    EXPECT_EQ(p.pool->parked("test/debris"), 2);
    // Taken again: where the hit is, its part back in place and still, begun again.
    SceneObject* back = game::world::make(p.h.scene(), "test/debris", {50, 0, 0});
    ASSERT_EQ(back, a) << "the first parked copy";
    EXPECT_EQ(plank->parent(), &a->transform());
    EXPECT_EQ(plank->localPosition(), (Vector3{0, 1, 0}));
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->velocity(), Vector3{});
    EXPECT_EQ(a->getComponent<again>()->reuses, 1);
    EXPECT_EQ(a->getComponent<again>()->starts, 1);
    p.h.fixedSteps(5);
    EXPECT_NEAR(plank->position().y, 1, 1e-3f);
}
