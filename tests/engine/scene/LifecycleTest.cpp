/*
 * Checks when behaviour hooks, messages, timers and destruction take effect in a running scene.
 * Most of the tests build a small scene through a Harness, step it by whole frames and compare the
 * journal its behaviours wrote. Changes requested between frames, such as a destroy, are looked at
 * both before and after the next frame, so the number of frames stepped is part of each
 * expectation. A journal is declared before its Harness and so outlives the behaviours that point
 * to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.hpp"

using namespace engine;

namespace {

// Writes every hook it hears into a shared journal.
struct Recorder : Behaviour {
    // Not owned; with a null journal log() writes nothing.
    std::vector<std::string>* journal = nullptr;
    std::string id;
    // These count every call, but only the first one is logged, which keeps journals short however
    // many frames run.
    int fixedCount = 0, updateCount = 0;

    explicit Recorder(std::vector<std::string>* j = nullptr, std::string name = {}) : journal(j), id(std::move(name)) {}

    void log(const char* hook) {
        if (journal) journal->push_back(id + "." + hook);
    }
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void fixedUpdate() override {
        if (fixedCount++ == 0) log("fixed");
    }
    void update() override {
        if (updateCount++ == 0) log("update");
    }
    void lateUpdate() override {
        // Relies on update running earlier in the frame: the count is 1 only in the frame of the
        // first update, and the next update makes it 2 before this hook is reached.
        if (updateCount == 1) log("late");
    }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }

    void ping() { log("ping"); }
    void pingWith(int v) { log(("ping" + std::to_string(v)).c_str()); }
    // The table is built on the first call and shared by all Recorders. Only names listed here can
    // be reached by sendMessage, broadcastMessage or call.
    const MessageTable* messages() const override {
        static const MessageTable t =
            Messages<Recorder>().on("ping", &Recorder::ping).on("pingWith", &Recorder::pingWith).table;
        return &t;
    }
};

Recorder* addRecorder(SceneObject* o, std::vector<std::string>& j, std::string id) {
    return o->addComponent<Recorder>(&j, std::move(id));
}

} // namespace

TEST(Lifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> j;
    Harness h([&](Scene& s) {
        // Inside a build, awake waits until the whole tree exists.
        auto* a = s.createObject("a");
        addRecorder(a, j, "a");
        addRecorder(s.createObject("b"), j, "b");
    });
    // Awake and enable come as a pair for each object, in creation order, before any frame has
    // run; start is still to come.
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    j.clear();
    h.frames(1);
    // Each phase finishes for every object before the next begins, so both starts precede the
    // first fixed step.
    EXPECT_EQ(j, (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.late",
                                           "b.late"}));
    j.clear();
    h.scene().destroy(h.find("a"));
    EXPECT_TRUE(j.empty()) << "destroy waits for the end of the frame";
    EXPECT_EQ(h.scene().find("a"), nullptr) << "a destroyed object is no longer found";
    // b runs in this frame too, but its counters are past their first call, so only the end of a
    // reaches the journal.
    h.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a.disable", "a.destroy"}));
    EXPECT_EQ(h.scene().behaviourCount(), 1);
}

// Most behaviours have one or two of the per-frame hooks, and the loop stops calling the empty
// ones. The others keep their order; one made later joins, a destroyed one leaves, a disabled one
// waits.
TEST(Lifecycle, HooksAClassLeavesEmptyArePassedOverAndTheRestKeepTheirOrder) {
    struct Hooks : Behaviour {
        std::vector<std::string>* journal = nullptr;
        std::string id;
        // Picks the one hook that writes. Both are overridden, so with late set the update is
        // still a real override that merely does nothing.
        bool late = false;
        void update() override {
            if (!late) journal->push_back(id + ".update");
        }
        void lateUpdate() override {
            if (late) journal->push_back(id + ".late");
        }
    };
    struct OnlyUpdate : Behaviour {
        std::vector<std::string>* journal = nullptr;
        std::string id;
        void update() override { journal->push_back(id + ".update"); }
    };
    std::vector<std::string> j;
    auto add = [&](Scene& s, const char* id) {
        auto* b = s.createObject(id)->addComponent<OnlyUpdate>();
        b->journal = &j;
        b->id = id;
    };
    Harness h([&](Scene& s) {
        add(s, "a");
        auto* b = s.createObject("b")->addComponent<Hooks>();
        b->journal = &j;
        b->id = "b";
        b->late = true;
        add(s, "c");
    });
    // The order is checked after several frames, not on the first one, so that it also holds once
    // the loop has begun to pass over empty hooks.
    h.frames(3);
    j.clear();
    h.frames(1);
    // b was created between a and c but comes last, because the late phase follows all updates.
    EXPECT_EQ(j, (std::vector<std::string>{"a.update", "c.update", "b.late"}));
    h.scene().destroy(h.find("a"));
    add(h.scene(), "d");
    h.find("c")->getComponent<OnlyUpdate>()->setEnabled(false);
    // The destroy takes effect at the end of this frame, so the journal is cleared after it and
    // the next frame shows the settled state.
    h.frames(1);
    j.clear();
    h.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"d.update", "b.late"}));
    h.find("c")->getComponent<OnlyUpdate>()->setEnabled(true);
    j.clear();
    h.frames(1);
    // c comes back ahead of d: a behaviour that is enabled again takes its old place instead of
    // joining at the end.
    EXPECT_EQ(j, (std::vector<std::string>{"c.update", "d.update", "b.late"}));
}

TEST(Lifecycle, CreatedDuringUpdateStartsBeforeItsFirstStep) {
    std::vector<std::string> j;
    struct Spawner : Behaviour {
        // The builder sets this before the first frame, so update can hand it on without a check.
        std::vector<std::string>* journal;
        bool done = false;
        void update() override {
            if (done) return;
            // Without this flag each frame would add another object, and the journal of the second
            // frame would mix their hooks.
            done = true;
            scene().createObject("late")->addComponent<Recorder>(journal, "n");
        }
    };
    Harness h([&](Scene& s) { s.createObject("spawner")->addComponent<Spawner>()->journal = &j; });
    h.frames(1);
    // AddComponent outside a build wakes the behaviour at once; its start waits for the next frame.
    ASSERT_GE(j.size(), 1u);
    EXPECT_EQ(j[0], "n.awake");
    j.clear();
    h.frames(1);
    ASSERT_GE(j.size(), 2u);
    // The start held over from the previous frame comes before the new object takes part in a
    // fixed step.
    EXPECT_EQ(j[0], "n.start");
    EXPECT_EQ(j[1], "n.fixed");
}

TEST(Lifecycle, InactiveObjectsWaitAndDisabledBehavioursSkipUpdates) {
    std::vector<std::string> j;
    Harness h([&](Scene& s) {
        auto* parent = s.createObject("parent");
        auto* child = s.createObject("child", parent);
        // The parent is switched off before the Recorder is added, so the child never counts as
        // active during the build.
        parent->setActive(false);
        addRecorder(child, j, "c");
    });
    EXPECT_TRUE(j.empty()) << "no awake under an inactive parent";
    h.frames(2);
    EXPECT_TRUE(j.empty());
    // The harness lookup finds inactive objects as well, unlike Scene::find further down.
    SceneObject* child = h.find("child");
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(h.scene().find("child"), nullptr) << "find skips inactive objects";
    EXPECT_EQ(h.scene().findAny("child"), child);
    h.find("parent")->setActive(true);
    // Activating the parent delivers the delayed awake and enable at once; no frame runs in
    // between.
    EXPECT_EQ(j, (std::vector<std::string>{"c.awake", "c.enable"}));
    auto* rec = child->getComponent<Recorder>();
    h.frames(1);
    EXPECT_EQ(rec->updateCount, 1);
    rec->setEnabled(false);
    h.frames(3);
    // updateCount rises on every update, so a value still at 1 after three frames means that none
    // was called.
    EXPECT_EQ(rec->updateCount, 1);
    EXPECT_EQ(j.back(), "c.disable");
}

TEST(Lifecycle, SendByNameReachesOperations) {
    std::vector<std::string> j;
    Harness h([&](Scene& s) {
        auto* root = s.createObject("root");
        addRecorder(root, j, "r");
        addRecorder(s.createObject("kid", root), j, "k");
    });
    j.clear();
    SceneObject* root = h.find("root");
    root->sendMessage("ping");
    root->sendMessage("pingWith", 7);
    root->sendMessage("nosuchthing"); // does nothing
    // sendMessage stays on the object itself: the kid has the same table but hears nothing. The 7
    // arrives as the argument of pingWith and gives "ping7".
    EXPECT_EQ(j, (std::vector<std::string>{"r.ping", "r.ping7"}));
    j.clear();
    root->broadcastMessage("ping");
    // broadcastMessage goes down the tree as well, the object before its child.
    EXPECT_EQ(j, (std::vector<std::string>{"r.ping", "k.ping"}));
    EXPECT_FALSE(root->getComponent<Recorder>()->call("missing"));
}

TEST(Lifecycle, DestroyTakesChildrenAndRefsNotice) {
    Harness h([](Scene& s) {
        auto* a = s.createObject("a");
        s.createObject("b", a);
        // c hangs below b, and b below a, so destroying a has to reach two levels down. The lookup
        // also shows that find works while the scene is still being built.
        s.createObject("c", s.find("b"));
    });
    // A Ref turns false once its object is gone, whereas a raw pointer kept over the frame would
    // dangle.
    Ref<SceneObject> c(h.find("c"));
    h.scene().destroy(h.find("a"));
    EXPECT_TRUE(c) << "still there until the frame ends";
    h.frames(1);
    EXPECT_FALSE(c);
    EXPECT_EQ(h.scene().objects().size(), 0u);
}

TEST(Lifecycle, DelayedDestroyAndComponentDestroy) {
    std::vector<std::string> j;
    Harness h([&](Scene& s) {
        addRecorder(s.createObject("x"), j, "x");
        addRecorder(s.createObject("y"), j, "y");
    });
    h.scene().destroy(h.find("x"), 0.5f);
    h.frames(20); // 0.4 s
    EXPECT_NE(h.find("x"), nullptr);
    // Thirty frames of 0.02 s make 0.6 s, past the 0.5 s delay.
    h.frames(10);
    EXPECT_EQ(h.find("x"), nullptr);
    SceneObject* y = h.find("y");
    // Given a component, destroy removes only that one; y itself stays, so the pointer can still
    // be used after the frame.
    h.scene().destroy(y->getComponent<Recorder>());
    h.frames(1);
    EXPECT_NE(h.find("y"), nullptr);
    EXPECT_EQ(y->getComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, InvokeAndInvokeRepeating) {
    struct Counter : Behaviour {
        int pings = 0, ticks = 0;
        void ping() { ++pings; }
        const MessageTable* messages() const override {
            static const MessageTable t = Messages<Counter>().on("ping", &Counter::ping).table;
            return &t;
        }
    };
    Harness h([](Scene& s) { s.createObject("c")->addComponent<Counter>(); });
    auto* c = h.component<Counter>("c");
    // At 0.02 s a frame the 0.1 s delay is due around the fifth frame: four frames reach 0.08 s,
    // six reach 0.12 s.
    c->invoke("ping", 0.1f);
    c->repeatEvery([c] { ++c->ticks; }, 0.0f, 0.1f);
    EXPECT_TRUE(c->isInvoking("ping"));
    h.frames(4); // 0.08 s
    EXPECT_EQ(c->pings, 0);
    h.frames(2);
    EXPECT_EQ(c->pings, 1);
    h.frames(50); // 1.0 s more: about ten more ticks
    EXPECT_EQ(c->pings, 1);
    // In all 56 frames have run, 1.12 s. With the first tick at 0 and one every 0.1 s that is 12
    // in exact arithmetic, and the range leaves room for rounding and for when the first one
    // falls.
    EXPECT_GE(c->ticks, 10);
    EXPECT_LE(c->ticks, 12);
    // Without a name it also stops the repeating callback, which was never given one.
    c->cancelInvoke();
    int t = c->ticks;
    h.frames(20);
    EXPECT_EQ(c->ticks, t);
}
