/*
 * Checks how coroutine routines wait, nest, stop and fail when driven by a scene's frames. The
 * routines of one behaviour append to a list of marks or count fixed steps, and the tests start
 * them, step the Harness and look at what was reached. A default frame lasts 0.02 s, the same as a
 * fixed step, so waits in seconds turn into frame counts. Starting a routine already runs it to
 * its first wait; everything later needs frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.hpp"
#include "engine/scene/Routine.hpp"

using namespace engine;

namespace {

struct Waiter : Behaviour {
    std::vector<std::string> marks;
    int fixedSeen = 0;

    Routine seconds(float s) {
        // Written before the first wait, so it shows how far startRoutine itself runs.
        marks.push_back("begin");
        co_await WaitSeconds{s};
        marks.push_back("scaled");
    }
    Routine real(float s) {
        co_await WaitRealSeconds{s};
        marks.push_back("real");
    }
    Routine frames() {
        co_await NextFrame{};
        marks.push_back("frame1");
        co_await NextFrame{};
        marks.push_back("frame2");
    }
    Routine steps() {
        // Never ends by itself, so it leaves the running count only when something stops it.
        for (;;) {
            co_await WaitFixedStep{};
            ++fixedSeen;
        }
    }
    Routine inner() {
        co_await WaitSeconds{0.1f};
        marks.push_back("inner");
    }
    Routine outer() {
        // The first child suspends and the second ends without any wait; the parent has to go on
        // after both kinds.
        co_await inner();
        marks.push_back("outer");
        co_await immediate();
        marks.push_back("after-immediate");
    }
    Routine immediate() {
        marks.push_back("immediate");
        co_return;
    }
    Routine thrower() {
        // The wait puts the throw into a later frame, so the exception comes up while the scene
        // resumes the routine and not inside startRoutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

Waiter* makeWaiter(Harness& h) { return h.component<Waiter>("w"); }

struct Fixture {
    Harness h{[](Scene& s) { s.createObject("w")->addComponent<Waiter>(); }};
    // Must follow h, since the lookup needs the finished scene.
    Waiter* w = makeWaiter(h);
};

// Returns how many frames it took, counted from 1, or -1 if the mark does not turn up within the
// limit. Earlier marks count too, so a mark already present gives 1.
int framesUntil(Harness& h, Waiter* w, const std::string& mark, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        h.frames(1);
        for (auto& m : w->marks)
            if (m == mark) return i;
    }
    return -1;
}

} // namespace

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
    Fixture f;
    f.w->startRoutine(f.w->seconds(1.0f));
    EXPECT_EQ(f.w->marks, std::vector<std::string>{"begin"});
}

TEST(Routine, ScaledWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        int minFrames, maxFrames; // frames of 0.02 s real time until a 1 s wait ends
    } cases[] = {{1.0f, 50, 51}, {0.5f, 100, 101}};
    for (auto& c : cases) {
        Fixture f;
        // At scale 0.5 a frame of 0.02 s moves scaled time by 0.01 s, so the 1 s wait takes 100
        // frames. The upper bounds allow one frame more for rounding.
        f.h.time().timeScale = c.scale;
        f.w->startRoutine(f.w->seconds(1.0f));
        int n = framesUntil(f.h, f.w, "scaled");
        EXPECT_GE(n, c.minFrames) << c.scale;
        EXPECT_LE(n, c.maxFrames) << c.scale;
    }
}

TEST(Routine, TimeScaleZeroFreezesScaledWaitsAndFixedStepsButNotRealTime) {
    Fixture f;
    f.w->startRoutine(f.w->seconds(0.5f));
    f.w->startRoutine(f.w->real(0.5f));
    f.w->startRoutine(f.w->steps());
    f.h.frames(5);
    int stepsBefore = f.w->fixedSeen;
    // Five frames give five fixed steps and use up 0.1 s of both waits, so neither has ended when
    // time is frozen.
    EXPECT_EQ(stepsBefore, 5);
    f.h.time().timeScale = 0.0f;
    f.h.frames(100); // 2 s of real time
    EXPECT_EQ(f.w->fixedSeen, stepsBefore) << "no fixed step at time scale 0";
    EXPECT_EQ(std::count(f.w->marks.begin(), f.w->marks.end(), "scaled"), 0);
    EXPECT_EQ(std::count(f.w->marks.begin(), f.w->marks.end(), "real"), 1);
    f.h.time().timeScale = 1.0f;
    // The frozen wait was held, not dropped: it ends once time moves again, where a lost one would
    // give -1.
    EXPECT_GT(framesUntil(f.h, f.w, "scaled"), 0);
}

TEST(Routine, FrameWaitsAndFixedStepCount) {
    Fixture f;
    f.w->startRoutine(f.w->frames());
    f.w->startRoutine(f.w->steps());
    f.h.frames(1);
    EXPECT_EQ(f.w->marks, std::vector<std::string>{"frame1"});
    f.h.frames(1);
    EXPECT_EQ(f.w->marks, (std::vector<std::string>{"frame1", "frame2"}));
    // Frames of 0.05 s run two or three fixed steps each.
    int before = f.w->fixedSeen;
    f.h.frames(10, 0.05);
    // Ten frames of 0.05 s are 0.5 s, or 25 steps of 0.02 s. This comes out only if the 0.01 s
    // left over after two steps is carried into the next frame.
    EXPECT_EQ(f.w->fixedSeen - before, 25);
    EXPECT_NEAR(f.h.time().deltaTime(), 0.05f, 1e-6f);
}

TEST(Routine, NestedRoutinesResumeTheirParent) {
    Fixture f;
    f.w->startRoutine(f.w->outer());
    // outer has already entered inner, which suspends before writing anything.
    EXPECT_TRUE(f.w->marks.empty());
    int n = framesUntil(f.h, f.w, "after-immediate");
    // The 0.1 s wait in inner alone takes about five frames.
    EXPECT_GT(n, 4);
    EXPECT_EQ(f.w->marks, (std::vector<std::string>{"inner", "outer", "immediate", "after-immediate"}));
}

TEST(Routine, StoppedByStopDeactivationAndDestroyButNotByDisable) {
    Fixture f;
    auto id = f.w->startRoutine(f.w->seconds(0.1f));
    f.w->stopRoutine(id);
    f.h.frames(20);
    EXPECT_EQ(std::count(f.w->marks.begin(), f.w->marks.end(), "scaled"), 0);

    f.w->marks.clear();
    f.w->startRoutine(f.w->seconds(0.1f));
    f.w->setEnabled(false);
    f.h.frames(20);
    EXPECT_EQ(std::count(f.w->marks.begin(), f.w->marks.end(), "scaled"), 1) << "disable leaves routines running";
    f.w->setEnabled(true);

    f.w->marks.clear();
    f.w->startRoutine(f.w->seconds(0.1f));
    f.w->object().setActive(false);
    f.h.frames(20);
    EXPECT_EQ(std::count(f.w->marks.begin(), f.w->marks.end(), "scaled"), 0) << "deactivation stops them";
    // The count covers the whole scene, so the routine was removed and is not merely paused.
    EXPECT_EQ(f.h.scene().routines().running(), 0);
    EXPECT_EQ(f.w->startRoutine(f.w->seconds(0.1f)), 0u) << "an inactive object starts none";
    // Needed for the next part, because an inactive object refuses new routines.
    f.w->object().setActive(true);

    f.w->startRoutine(f.w->steps());
    // Neither routine could end within the one frame below: this one needs 250 frames and steps()
    // never ends. Only the destroy can bring the count to zero.
    f.w->startRoutine(f.w->seconds(5));
    EXPECT_EQ(f.h.scene().routines().running(), 2);
    f.h.scene().destroy(&f.w->object());
    f.h.frames(1);
    EXPECT_EQ(f.h.scene().routines().running(), 0);
}

TEST(Routine, AnExceptionStopsOnlyThatRoutineAndIsLogged) {
    Fixture f;
    f.w->startRoutine(f.w->thrower());
    // Runs beside the failing routine and must still reach both of its marks.
    f.w->startRoutine(f.w->frames());
    f.h.frames(3);
    EXPECT_TRUE(f.h.log().contains("boom"));
    EXPECT_EQ(f.w->marks, (std::vector<std::string>{"frame1", "frame2"}));
}

TEST(Time, FixedStepInsideAndOutside) {
    struct Probe : Behaviour {
        float fixedDt = 0, frameDt = 0;
        double sinceLoad = 0;
        // The same call gives the fixed step here and the length of the frame in update.
        void fixedUpdate() override { fixedDt = time().deltaTime(); }
        void update() override {
            frameDt = time().deltaTime();
            sinceLoad = time().timeSinceLevelLoad();
        }
    };
    Harness h([](Scene& s) { s.createObject("p")->addComponent<Probe>(); });
    // Three frames of 1/60 s add up to 0.05 s, enough for a fixed step to run and fill fixedDt.
    h.frames(3, 1.0 / 60.0);
    auto* p = h.component<Probe>("p");
    EXPECT_FLOAT_EQ(p->fixedDt, 0.02f);
    EXPECT_NEAR(p->frameDt, 1.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(p->sinceLoad, 3.0 / 60.0, 1e-6);
    EXPECT_EQ(h.time().frameCount(), 3);
    // A stall longer than the cap is not caught up all at once.
    auto before = h.time().fixedStepCount();
    h.frames(1, 5.0);
    // Catching up on the full 5 s would take 250 steps.
    EXPECT_LE(h.time().fixedStepCount() - before, 17);
}
