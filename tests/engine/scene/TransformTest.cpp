/*
 * Checks the transform tree and the lookups built on it: poses, reparenting, child order, paths,
 * tags, component queries and the active state passed down from parents. Each test builds a small
 * hierarchy in a Harness, changes it through Transform, SceneObject or Scene and reads the result,
 * mostly without a frame in between. Only destruction needs frames. Expected poses can be worked
 * out by hand as scale, then rotation, then translation by the parent.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"

using namespace engine;

namespace {
// Compares each axis within a tolerance, since rotations leave small float errors that an exact
// comparison would report.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Transform, WorldAndLocalPoses) {
    Harness h([](Scene& s) {
        auto* root = s.createObject("root");
        root->transform().setLocalPosition({10, 0, 0});
        root->transform().setLocalRotation(Quaternion::euler(0, 90, 0));
        root->transform().setLocalScale({2, 2, 2});
        auto* kid = s.createObject("kid", root);
        kid->transform().setLocalPosition({0, 0, 1});
    });
    // The kid's local (0, 0, 1) is doubled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0)
    // and moved by the root's 10, which gives x = 12.
    Transform& kid = h.find("kid")->transform();
    expectNear(kid.position(), {12, 0, 0}); // forward of a yawed, scaled parent
    expectNear(kid.lossyScale(), {2, 2, 2});
    expectNear(kid.forward(), Vector3::right());
    // Moving the parent moves the cached child.
    h.find("root")->transform().setPosition({0, 5, 0});
    expectNear(kid.position(), {2, 5, 0});
    kid.setPosition({0, 5, -4});
    expectNear(kid.localPosition(), {2, 0, 0}); // world -Z is the yawed parent's +X, halved by its scale
    // Out to world space and back: the inverse has to undo translation, rotation and scale in the
    // opposite order.
    expectNear(kid.inverseTransformPoint(kid.transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    Harness h([](Scene& s) {
        auto* a = s.createObject("a");
        a->transform().setLocalPosition({5, 0, 0});
        a->transform().setLocalRotation(Quaternion::euler(0, 0, 90));
        auto* b = s.createObject("b");
        b->transform().setLocalPosition({1, 1, 1});
    });
    Transform& a = h.find("a")->transform();
    Transform& b = h.find("b")->transform();
    // With true the world pose stays and the local one is recalculated: the offset (-4, 1, 1) from
    // a, turned back by 90 degrees about Z, becomes local (1, 4, 1).
    b.setParent(&a, true);
    expectNear(b.position(), {1, 1, 1});
    EXPECT_EQ(a.childCount(), 1);
    // The default keeps the world pose too. Were the local (1, 4, 1) kept here, the check for (1,
    // 1, 1) after the next call would fail.
    b.setParent(nullptr);
    b.setParent(&a, false);
    expectNear(b.localPosition(), {1, 1, 1});
    // The untouched local values now mean another place: (1, 1, 1) turns to (-1, 1, 1) and lands
    // at (4, 1, 1).
    expectNear(b.position(), a.transformPoint({1, 1, 1}));
    // A loop is a programming error and stops the program in every build.
    EXPECT_DEATH(a.setParent(&b), "setParent would make a loop");
    // EXPECT_DEATH runs its statement in a child process, so the tree in this process is unchanged
    // by the call before.
    EXPECT_DEATH(a.setParent(&a), "setParent would make a loop");
}

TEST(Transform, ChildOrderAndFindByPath) {
    Harness h([](Scene& s) {
        auto* root = s.createObject("root");
        auto* hips = s.createObject("Hips", root);
        auto* spine = s.createObject("Spine", hips);
        s.createObject(" R Thigh", hips);
        s.createObject("Head", spine);
        s.createObject("second", root);
    });
    Transform& root = h.find("root")->transform();
    EXPECT_EQ(root.getChild(0)->object().name, "Hips");
    EXPECT_EQ(root.getChild(1)->object().name, "second");
    // An index past the last child gives null.
    EXPECT_EQ(root.getChild(2), nullptr);
    EXPECT_EQ(root.find("Hips/Spine/Head")->object().name, "Head");
    EXPECT_EQ(root.find("Hips/ R Thigh")->object().name, " R Thigh");
    EXPECT_EQ(root.find("Hips/R Thigh"), nullptr) << "leading spaces are part of the name";
    EXPECT_EQ(root.find("Spine"), nullptr) << "find looks at children, then along the path";
    EXPECT_EQ(root.findInDescendants("Head")->object().name, "Head");
    EXPECT_EQ(root.findInDescendants(" R Thigh")->parent()->object().name, "Hips");
    EXPECT_EQ(root.findInDescendants("root"), nullptr) << "only below, not the object itself";
    EXPECT_EQ(h.scene().find("root/Hips/Spine")->name, "Spine");
    // A plain name given to the scene matches at any depth, here two levels below the root, while
    // Transform::find would look only among direct children.
    EXPECT_EQ(h.scene().find(" R Thigh")->name, " R Thigh");
    // Moves second to the front, which pushes Hips to index 1.
    root.getChild(1)->setAsFirstSibling();
    EXPECT_EQ(root.getChild(0)->object().name, "second");
    EXPECT_EQ(root.getChild(1)->siblingIndex(), 1);
}

TEST(Transform, ComponentLookupsAndTags) {
    struct Marker : Behaviour {};
    Harness h([](Scene& s) {
        auto* root = s.createObject("root");
        auto* a = s.createObject("a", root);
        auto* b = s.createObject("b", a);
        // b gets its Marker before a does, so finding a's first below shows that the search
        // follows the tree and not the order of adding.
        b->addComponent<Marker>();
        a->addComponent<Marker>();
        b->tag = "Player";
        s.createObject("other")->tag = "Player";
    });
    SceneObject* root = h.find("root");
    EXPECT_EQ(root->getComponent<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), h.find("a")->getComponent<Marker>());
    EXPECT_EQ(root->getComponentsInChildren<Marker>().size(), 2u);
    // The search upwards begins with the object itself, so b's own Marker wins over a's.
    EXPECT_EQ(h.find("b")->getComponentInParent<Marker>(), h.find("b")->getComponent<Marker>());
    EXPECT_EQ(h.scene().findWithTag("Player")->name, "b");
    EXPECT_EQ(h.scene().findAllWithTag("Player").size(), 2u);
    EXPECT_EQ(h.scene().findAll<Marker>().size(), 2u);
    h.find("a")->setActive(false);
    // b's own flag is still on, but it sits below a, so both Markers drop out unless inactive
    // objects are asked for.
    EXPECT_EQ(root->getComponentsInChildren<Marker>().size(), 0u);
    EXPECT_EQ(root->getComponentsInChildren<Marker>(true).size(), 2u);
}

TEST(Scene, ComponentsOfTypeFollowAddsAndDestroys) {
    struct Wheel : Behaviour {};
    struct Other : Behaviour {};
    Harness h([](Scene& s) {
        s.createObject("a")->addComponent<Wheel>();
        s.createObject("b")->addComponent<Other>();
    });
    Scene& s = h.scene();
    EXPECT_EQ(s.componentsOfType<Wheel>().size(), 1u);
    auto* c = s.createObject("c");
    c->addComponent<Wheel>();
    c->setActive(false);
    EXPECT_EQ(s.componentsOfType<Wheel>().size(), 2u) << "inactive objects count; callers filter";
    s.destroy(h.find("a"));
    h.frames(1);
    // Fatal on failure, because the next line reads the first element.
    ASSERT_EQ(s.componentsOfType<Wheel>().size(), 1u);
    EXPECT_EQ(&s.componentsOfType<Wheel>()[0]->object(), c);
    // Only the component goes this time; its object c stays, and the list must shrink all the
    // same.
    s.destroy(c->getComponent<Wheel>());
    h.frames(1);
    EXPECT_TRUE(s.componentsOfType<Wheel>().empty());
    EXPECT_EQ(s.componentsOfType<Other>().size(), 1u);
}

TEST(Transform, ActiveInHierarchyFollowsActivationAndReparenting) {
    Harness h([](Scene& s) {
        auto* a = s.createObject("a");
        auto* b = s.createObject("b", a);
        s.createObject("c", b);
        s.createObject("off")->setActive(false);
    });
    // The harness lookup is needed for off, which Scene::find would skip as inactive.
    SceneObject *a = h.find("a"), *b = h.find("b"), *c = h.find("c"), *off = h.find("off");
    EXPECT_TRUE(c->activeInHierarchy());
    a->setActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    a->setActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    // The change has to reach the whole subtree: c is not moved itself but goes inactive through
    // b.
    b->transform().setParent(&off->transform());
    EXPECT_FALSE(b->activeInHierarchy()) << "under an inactive parent";
    EXPECT_FALSE(c->activeInHierarchy());
    b->transform().setParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    // Switched off by its own flag before b moves under the active a, so the move must not turn it
    // on.
    c->setActive(false);
    b->transform().setParent(&a->transform());
    EXPECT_FALSE(c->activeInHierarchy()) << "its own flag still holds";
}
