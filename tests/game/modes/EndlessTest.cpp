// The endless run's pieces in a fixture: the ghost path stored only by a faster run to the
// finish (and only that run's path), the ghost chasing the record point of the same moment, the
// distance caption and record, and the traffic's removal distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/modes/distanceCounter.hpp"
#include "game/modes/endlesscar2.hpp"
#include "game/modes/endlessghostlaskuri.hpp"

namespace {

using namespace engine;

void endlessScene(Scene& s) {
    s.createObject("Body");
    SceneObject* ghost = s.createObject("ghostii");
    s.createObject("model", ghost);
    s.createObject("record2")->addComponent<Text>();
    SceneObject* scenario = s.createObject("gameScenario");
    scenario->addComponent<game::endlessghostlaskuri>();
}

struct Ghost {
    Ghost() : h(endlessScene) { started(); }
    explicit Ghost(Store& from) : h(endlessScene, withStore(from)) { started(); }
    void started() {
        g = h.component<game::endlessghostlaskuri>("gameScenario");
        h.frames(1);
    }
    static RuntimeOptions withStore(Store& from) {
        RuntimeOptions o;
        o.store = makeMemoryStore();
        o.store->replaceAll(from.entries());
        return o;
    }
    // Rides `seconds` along X at `speed` and finishes the run.
    void run(float seconds, float speed) {
        const int frames = static_cast<int>(seconds / 0.02f);
        for (int i = 0; i < frames; ++i) {
            h.find("Body")->transform().setPosition({speed * 0.02f * i, 0.5f, 0});
            h.frames(1);
        }
        g->startrace2();
    }
    Harness h;
    game::endlessghostlaskuri* g;
};

int storedSamples(Store& s) {
    int n = 0;
    while (s.hasKey("6969positionx" + std::to_string(n))) ++n;
    return n;
}

TEST(EndlessGhost, OnlyAFasterRunStoresItsPathAndOnlyItsOwn) {
    Ghost first;
    EXPECT_FLOAT_EQ(first.h.prefs().getFloat("ennatystime"), 98.0f); // a fresh store's record
    first.run(21, 20);
    const float record = first.h.prefs().getFloat("ennatystime");
    EXPECT_NEAR(record, 20.0f, 0.05f); // timed from when sampling began, a second in
    const int samples = storedSamples(first.h.prefs());
    EXPECT_NEAR(samples, 200, 2);
    EXPECT_FLOAT_EQ(first.h.prefs().getFloat("6969positionz0"), 8.0f); // z + 8, as the keys keep it

    // The same time again is no record.
    Ghost equal(first.h.prefs());
    equal.g->ennatystime = record;
    equal.g->time = record;
    equal.g->startrace2();
    EXPECT_EQ(storedSamples(equal.h.prefs()), samples);

    // A slower run leaves the record as it was.
    Ghost slower(first.h.prefs());
    EXPECT_EQ(slower.g->ennatyspaikat.size(), static_cast<size_t>(samples));
    slower.run(31, 10);
    EXPECT_FLOAT_EQ(slower.h.prefs().getFloat("ennatystime"), record);
    EXPECT_EQ(storedSamples(slower.h.prefs()), samples);

    // A faster, shorter run is the whole ghost: none of the older run's samples are left behind.
    Ghost faster(first.h.prefs());
    faster.run(11, 40);
    EXPECT_NEAR(faster.h.prefs().getFloat("ennatystime"), 10.0f, 0.05f);
    EXPECT_NEAR(storedSamples(faster.h.prefs()), 100, 2);
    EXPECT_FALSE(faster.h.prefs().hasKey("6969rotationw150"));
}

TEST(EndlessGhost, TheGhostChasesTheRecordPointOfTheSameMomentAndStandsAtTheEnd) {
    Ghost record;
    record.run(6, 20);
    Ghost later(record.h.prefs());
    const size_t n = later.g->ennatyspaikat.size();
    ASSERT_GT(n, 40u);
    SceneObject* ghost = later.h.find("ghostii");
    // Standing still, the rider's samples still pace the ghost along the record path.
    later.h.frames(49 + 5 * 35);
    const int k = later.g->laskurii;
    EXPECT_NEAR(k, 36, 1);
    // It eases towards that point a tenth a frame, so it trails it by a few samples at most.
    EXPECT_NEAR(ghost->transform().position().x, later.g->ennatyspaikat[static_cast<size_t>(k + 1)].x, 8.0f);
    EXPECT_FLOAT_EQ(ghost->transform().position().z, later.g->ghostLane);
    // Once the rider has as many samples as the path less one, the ghost stands.
    later.h.frames(5 * static_cast<int>(n));
    const Vector3 stood = ghost->transform().position();
    later.h.frames(20);
    EXPECT_EQ(ghost->transform().position().x, stood.x);
}

// Today's road: flat at 0 up to x 40, then a step up to 3, neither of which the record rode.
void roadScene(Scene& s) {
    endlessScene(s);
    struct Slab {
        float fromX, toX, top;
    };
    for (const Slab& p : {Slab{-50, 40, 0}, Slab{40, 400, 3}}) {
        SceneObject* road = s.createObject("road");
        road->tag = "Street";
        road->transform().setPosition({(p.fromX + p.toX) / 2, p.top - 0.5f, 0});
        road->addComponent<BoxCollider>()->setSize({p.toX - p.fromX, 1, 10});
    }
    // A car on the road is no road to ride on.
    SceneObject* car = s.createObject("car");
    car->transform().setPosition({20, 1, 1.6f});
    car->addComponent<BoxCollider>()->setSize({4, 2, 2});
    s.find("Body")->transform().setPosition({0, 0.5f, 0});
}

TEST(EndlessGhost, TheGhostRidesOnTodaysRoadWhateverHeightTheRecordRodeAt) {
    // Records made on other roads: one far above today's, one far below.
    for (float recordedY : {12.0f, -6.0f}) {
        RuntimeOptions o;
        o.store = makeMemoryStore();
        for (int i = 0; i < 60; ++i) {
            o.store->setFloat("6969positionx" + std::to_string(i), 1.0f * i);
            o.store->setFloat("6969positiony" + std::to_string(i), recordedY);
            o.store->setFloat("6969rotationw" + std::to_string(i), 1);
        }
        Harness h(roadScene, std::move(o));
        SceneObject* ghost = h.find("ghostii");
        float lowest = 1e9f, highest = -1e9f;
        // Sampled 0.5 over the road at the start, the rider stands; the ghost goes on along the path.
        for (int f = 0; f < 400; ++f) {
            h.frames(1);
            const Vector3 at = ghost->transform().position();
            if (at.x < 5 || std::fabs(at.x - 40) < 8) continue; // settling in, and the step itself
            const float road = at.x < 40 ? 0.0f : 3.0f;
            lowest = std::min(lowest, at.y - road);
            highest = std::max(highest, at.y - road);
        }
        EXPECT_GT(ghost->transform().position().x, 45) << recordedY;
        EXPECT_NEAR(lowest, 0.5f, 0.1f) << recordedY;
        EXPECT_NEAR(highest, 0.5f, 0.1f) << recordedY;
    }
}

void counterScene(Scene& s) {
    SceneObject* bike = s.createObject("mopo");
    bike->addComponent<RigidBody>()->setKinematic(true);
    s.createObject("record2")->addComponent<Text>();
    s.createObject("gameScenario")->addComponent<game::distanceCounter>();
}

TEST(DistanceCounter, TheCaptionSwitchesAt11AndTheRecordIsKeptWhenBeaten) {
    RuntimeOptions o;
    o.store = makeMemoryStore();
    o.store->setFloat("endlessrecord2a", 12);
    Harness h(counterScene, std::move(o));
    auto* d = h.component<game::distanceCounter>("gameScenario");
    auto caption = [&] { return h.component<Text>("record2")->text; };
    h.frames(1);
    EXPECT_EQ(caption(), "Distance record: 12m");
    h.frames(54);
    for (float x : {5.0f, 10.5f}) {
        h.find("mopo")->transform().setPosition({x, 0, 0});
        h.frames(1);
    }
    EXPECT_EQ(d->passedDistance, 10);
    EXPECT_EQ(caption(), "Distance record: 12m");
    h.find("mopo")->transform().setPosition({11.2f, 0, 0});
    h.frames(1);
    EXPECT_EQ(caption(), "Distance 11m");
    d->tarkastaenkka();
    EXPECT_FLOAT_EQ(h.prefs().getFloat("endlessrecord2a"), 12.0f); // 11 is not a record
    h.find("mopo")->transform().setPosition({30, 0, 0});
    h.frames(1);
    d->tarkastaenkka();
    EXPECT_FLOAT_EQ(h.prefs().getFloat("endlessrecord2a"), 30.0f);
}

TEST(EndlessCar, ACarGoesOnce50PastItAMotorbikeOnlyAt300AndBothFar2000Ahead) {
    struct Case {
        int isbike;
        float bikeAt;
        bool gone;
    };
    for (Case c : {Case{0, 49, false}, Case{0, 51, true}, Case{1, 299, false}, Case{1, 301, true},
                   Case{0, -1999, false}, Case{0, -2001, true}, Case{1, -2001, true}}) {
        Harness h([&](Scene& s) {
            s.createObject("mopo");
            SceneObject* car = s.createObject("car");
            car->addComponent<game::endlesscar2>()->isbike = c.isbike;
        });
        Ref<SceneObject> car(h.find("car"));
        h.frames(20); // found the bike
        h.find("mopo")->transform().setPosition({c.bikeAt, 0, 0});
        h.frames(60);
        EXPECT_EQ(!car.get(), c.gone) << c.isbike << " at " << c.bikeAt;
    }
    EXPECT_FLOAT_EQ(game::endlesscar2::topSpeed(1, 3), 250.0f);
    EXPECT_FLOAT_EQ(game::endlesscar2::topSpeed(0, 9), 60.0f);
    EXPECT_FLOAT_EQ(game::endlesscar2::topSpeed(0, 10), 120.0f);
}

} // namespace
