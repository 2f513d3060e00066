/*
 * Checks templates, scene changes and the separation of worlds. Scenes are registered with an
 * index, a name and a build function; a load is only requested at first and takes effect as frames
 * end, so the tests look at the active scene on both sides of h.frames. Pointers into the old
 * scene must not be used after a change.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"

using namespace engine;

namespace {

struct Builds : Behaviour {
    bool sawChild = false;
    // Looks for the child only once, so the flag tells whether the tree was complete when awake
    // ran.
    void awake() override { sawChild = transform().find("wheel") != nullptr; }
};

struct Loader : Behaviour {
    int target = -1;
    void update() override {
        if (target >= 0) scenes().loadScene(target);
        // Reset on every update, so one request is made for each target set; a negative value asks
        // for nothing.
        target = -1;
    }
};

} // namespace

TEST(Templates, InstantiateNamesCloneAndWaitsForTheWholeTree) {
    Harness h;
    h.runtime.templates().add("motors/test", [](Scene& s) {
        auto* root = s.createObject("bike");
        root->addComponent<Builds>(); // added before its child exists
        s.createObject("wheel", root);
        // The returned root is the object that instantiate renames, places and hands back.
        return root;
    });
    SceneObject* o = h.scene().instantiate("motors/test", {1, 2, 3}, Quaternion::euler(0, 90, 0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "bike(Clone)");
    EXPECT_TRUE(o->getComponent<Builds>()->sawChild);
    EXPECT_EQ(o->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(h.scene().instantiate("motors/none"), nullptr);
    EXPECT_TRUE(h.log().contains("motors/none"));
}

TEST(SceneManager, LoadsAtTheEndOfTheFrameByIndexAndName) {
    Harness h([](Scene& s) { s.createObject("loader")->addComponent<Loader>(); });
    auto& sm = h.runtime.scenes();
    sm.add(1, "ride", [](Scene& s) { s.createObject("mopo"); });
    sm.add(2, "race", [](Scene& s) { s.createObject("racer"); });
    EXPECT_EQ(sm.activeIndex(), 0);
    EXPECT_EQ(sm.activeName(), "fixture");
    h.component<Loader>("loader")->target = 1;
    h.frames(1);
    EXPECT_EQ(sm.activeIndex(), 1);
    EXPECT_EQ(sm.activeName(), "ride");
    EXPECT_NE(h.scene().find("mopo"), nullptr);
    EXPECT_EQ(h.scene().find("loader"), nullptr) << "the old scene is gone";
    // The clock of the level restarts with the load, and as that happens at the end of the frame
    // no time has been added yet.
    EXPECT_NEAR(h.time().timeSinceLevelLoad(), 0.0, 1e-9);

    EXPECT_TRUE(sm.loadScene("race"));
    EXPECT_NE(h.scene().find("mopo"), nullptr) << "nothing changes before the frame ends";
    h.frames(1);
    EXPECT_EQ(sm.activeName(), "race");
    EXPECT_FALSE(sm.loadScene(99));
    EXPECT_FALSE(sm.loadScene("nowhere"));
    // A frame has to pass here, because a refused load that had been queued all the same would
    // show only at its end.
    h.frames(1);
    EXPECT_EQ(sm.activeName(), "race");
}

TEST(SceneManager, AsyncLoadReportsProgress) {
    Harness h;
    auto& sm = h.runtime.scenes();
    sm.add(3, "next", [](Scene& s) { s.createObject("there"); });
    auto op = sm.loadSceneAsync(3);
    EXPECT_FALSE(op->isDone);
    // The load is spread over two frames: after the first the old scene is still active with
    // partial progress, after the second the switch is done.
    h.frames(1);
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_LT(op->progress, 1.0f);
    EXPECT_EQ(sm.activeIndex(), 0);
    h.frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(sm.activeIndex(), 3);
    EXPECT_TRUE(sm.loadSceneAsync(42)->isDone) << "an unknown scene does not leave a caller waiting";
}

TEST(Runtime, SeveralWorldsInOneProcess) {
    struct Tick : Behaviour {
        int n = 0;
        void fixedUpdate() override {
            ++n;
            prefs().setInt("ticks", n);
        }
    };
    Harness a([](Scene& s) { s.createObject("t")->addComponent<Tick>(); });
    Harness b([](Scene& s) { s.createObject("t")->addComponent<Tick>(); });
    // Both worlds write the same key, and a goes first: with shared prefs the later run of b would
    // leave 3 for both reads.
    a.fixedSteps(10);
    b.fixedSteps(3);
    EXPECT_EQ(a.prefs().getInt("ticks"), 10);
    EXPECT_EQ(b.prefs().getInt("ticks"), 3);
}
