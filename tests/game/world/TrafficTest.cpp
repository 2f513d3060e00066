// The traffic kinds in fixture scenes: the lane car's steering, torque and look-ahead on real
// wheel colliders, the straight-road cars' steps and jumps, the city car's ring, the animated
// car's range, the variant pickers on the graphics settings and the city block switch.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "engine/app/Harness.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/SteeringAgent.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/normalcar.hpp"
#include "game/world/randomautot.hpp"
#include "game/world/streetcars.hpp"
#include "game/world/vehicleScript.hpp"

using namespace engine;

namespace {

// The box is 1 thick and centred at -0.5, so its top lies at height 0 and the heights in the
// scenes below count from the road.
void ground(Scene& s) {
    SceneObject* g = s.createObject("ground");
    g->tag = "Street";
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->setSize({2000, 1, 2000});
}

// A lane car facing +Z at `at` on four wheel colliders, front wheels steered, rear driven.
SceneObject* laneCar(Scene& s, Vector3 at, const char* lane = "laneR1") {
    Scene::BuildScope scope(s);
    SceneObject* car = s.createObject("lanecar");
    car->transform().setPosition(at);
    auto* rb = car->addComponent<RigidBody>();
    rb->setMass(1200);
    rb->setCenterOfMass({0, 0.3f, 0});
    car->addComponent<BoxCollider>()->setSize({1.8f, 0.8f, 4});
    auto* v = car->addComponent<game::vehicleScript>();
    v->nameWP_GO = lane;
    v->maxSteeringAngle = 30;
    game::AxleInfo front, back;
    front.steering = true;
    back.motor = true;
    // The index gives both axle and side: 0 and 1 are in front, 2 and 3 behind, even ones right
    // and odd ones left. So wheel2 is the right rear wheel, which the tests read as a driven,
    // unsteered one.
    const Vector3 spots[] = {{0.8f, 0, 1.3f}, {-0.8f, 0, 1.3f}, {0.8f, 0, -1.3f}, {-0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = s.createObject("wheel" + std::to_string(i), car);
        w->transform().setLocalPosition(spots[i]);
        s.createObject("visual", w);
        auto* wc = w->addComponent<WheelCollider>();
        wc->radius = 0.35f;
        wc->suspensionDistance = 0.3f;
        wc->suspensionSpring = {60000, 6000, 0.5f};
        (i % 2 ? (i < 2 ? front : back).leftWheel : (i < 2 ? front : back).rightWheel) = wc;
    }
    // The axles go in by value, so this has to come after the loop has filled in their wheels.
    v->axleInfos = {front, back};
    return car;
}

// A waypoint is nothing but a name and a place. Several may share a name, as the points of one
// lane do.
void waypoint(Scene& s, const char* name, Vector3 at) { s.createObject(name)->transform().setPosition(at); }

} // namespace

// The expected values take 5 off for each degree, with the angle rounded down before its sign is
// dropped. So 12.7 counts as 12 and gives 500 - 60 = 440, but -12.7 counts as 13 and gives 435;
// likewise -0.4 already costs 5 while 0.4 costs nothing.
TEST(LaneTraffic, SharperTurnsDriveWithLessTorque) {
    struct Case {
        float steering;
        int torque;
    } cases[] = {{0, 500}, {12.7f, 440}, {-12.7f, 435}, {0.4f, 500}, {-0.4f, 495}, {30, 350}, {-30, 350}};
    for (const Case& c : cases) EXPECT_EQ(game::vehicleScript::torqueFor(500, c.steering), c.torque) << c.steering;
    // 25 degrees would take 125 from 100; the torque stops at 0 and does not turn into reverse
    // drive.
    EXPECT_EQ(game::vehicleScript::torqueFor(100, 25), 0);
}

// The waypoint lies at atan(8 / 20), about 21.8 degrees to the right. That is inside the 30 degree
// limit, so the steering should follow the bearing itself and not sit at the limit.
TEST(LaneTraffic, SteersItsWheelsTowardsTheWaypointAndDrivesThere) {
    Harness h([](Scene& s) {
        ground(s);
        waypoint(s, "mopo", {0, 0, 0});
        // Ahead and to the right, 20 along and 8 across.
        waypoint(s, "laneR1", {8, 0.5f, 20});
        laneCar(s, {0, 0.4f, 0});
    });
    h.frames(2);
    auto* v = h.component<game::vehicleScript>("lanecar");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->targetWP.get(), h.find("laneR1"));
    EXPECT_GT(v->steering, 15);
    EXPECT_LE(v->steering, 30);
    EXPECT_EQ(v->motorPower, game::vehicleScript::torqueFor(500, v->steering));
    // The wheels get what the last step worked out, at the start of the next.
    const float steering = v->steering;
    // Both values are copied out first because the step replaces them with new ones.
    const int torque = v->motorPower;
    h.fixedSteps(1);
    EXPECT_FLOAT_EQ(h.component<WheelCollider>("wheel0")->steerAngle, steering);
    EXPECT_FLOAT_EQ(h.component<WheelCollider>("wheel1")->steerAngle, steering);
    EXPECT_FLOAT_EQ(h.component<WheelCollider>("wheel2")->steerAngle, 0);
    EXPECT_FLOAT_EQ(h.component<WheelCollider>("wheel2")->motorTorque, static_cast<float>(torque));
    EXPECT_FLOAT_EQ(h.component<WheelCollider>("wheel0")->motorTorque, 0);
    // The visual follows its collider (as it stood before this step moved the car).
    Vector3 p;
    Quaternion q;
    h.component<WheelCollider>("wheel2")->getWorldPose(p, q);
    EXPECT_LT(Vector3::distance(h.find("wheel2")->transform().find("visual")->position(), p), 0.05f);
    // At 0.02 s a frame this is 5 seconds of driving, enough to show movement both along and
    // across without asking for an exact path.
    h.frames(250);
    Vector3 at = h.find("lanecar")->transform().position();
    EXPECT_GT(at.z, 5);
    EXPECT_GT(at.x, 0.5f);
}

// Each wrong waypoint fails for one reason only: 5.5 is under the minimum of 6, one is behind, one
// is farther than the right one, and the one at 10 would win on distance but belongs to the other
// lane.
TEST(LaneTraffic, TheNextWaypointIsTheNearestAheadAndAtLeastSixAway) {
    Harness h([](Scene& s) {
        ground(s);
        waypoint(s, "mopo", {0, 0, 0});
        waypoint(s, "laneR1", {0, 0.5f, 5.5f}); // too close
        waypoint(s, "laneR1", {0, 0.5f, -20});  // right behind
        waypoint(s, "laneR1", {3, 0.5f, 25});   // the one
        waypoint(s, "laneR1", {0, 0.5f, 60});   // farther
        waypoint(s, "laneL1", {0, 0.5f, 10});   // the other lane
        laneCar(s, {0, 0.4f, 0});
    });
    h.frames(1);
    auto* v = h.component<game::vehicleScript>("lanecar");
    // The scan is called directly, so the result does not depend on when the car would look by
    // itself.
    v->scanNext();
    ASSERT_NE(v->targetWP.get(), nullptr);
    // The lane's points share one name, so the position has to tell which was taken. It is about
    // 25.2 away.
    EXPECT_EQ(v->targetWP->transform().position(), (Vector3{3, 0.5f, 25}));
    EXPECT_EQ(v->brakePower, 0);
}

// The point behind is near enough for the car to survive its start, but the scan for the next one
// accepts only points ahead. That leaves the car standing instead of removed.
TEST(LaneTraffic, WithOnlyAWaypointBehindItBrakesForGood) {
    Harness h([](Scene& s) {
        ground(s);
        waypoint(s, "mopo", {0, 0, 0});
        waypoint(s, "laneR1", {0, 0.5f, -20});
        laneCar(s, {0, 0.4f, 0});
    });
    h.frames(1);
    auto* v = h.component<game::vehicleScript>("lanecar");
    // Straight behind reads as either end of the range.
    EXPECT_NEAR(std::fabs(game::vehicleScript::bearing(v->transform(), {0, 0.4f, -20})), 180, 1e-3f);
    v->scanNext();
    // The base torque itself goes to 0, not just the current one. Later steps derive the motor
    // power from it and cannot go below 0, so the car stays without drive, as the check ten frames
    // on confirms.
    EXPECT_EQ(v->standardMotorPower, 0);
    EXPECT_EQ(v->brakePower, 1000);
    h.frames(10);
    EXPECT_EQ(v->motorPower, 0);
}

TEST(LaneTraffic, NoWaypointWithinReachAtTheStartRemovesTheCarAndAFarBikeToo) {
    Harness h([](Scene& s) {
        ground(s);
        waypoint(s, "mopo", {0, 0, 0});
        // 160 is out of reach for the look-up at the start, even though the point lies straight
        // ahead.
        waypoint(s, "laneR1", {0, 0.5f, 160});
        laneCar(s, {0, 0.4f, 0}, "nolane");
    });
    h.frames(1);
    EXPECT_EQ(h.component<game::vehicleScript>("lanecar"), nullptr) << "a lane name outside the two means laneR1";
    EXPECT_EQ(h.find("lanecar"), nullptr);

    Harness far([](Scene& s) {
        ground(s);
        waypoint(s, "mopo", {0, 0, -300});
        // This point is within reach, so the start succeeds and only the bike, 300 away, can be
        // why the car goes.
        waypoint(s, "laneR1", {0, 0.5f, 40});
        laneCar(s, {0, 0.4f, 0});
    });
    far.frames(2);
    EXPECT_EQ(far.find("lanecar"), nullptr);
}

namespace {

// The street cars with the bike at the origin. "mopo" is used twice: as the scene object the cars
// measure from, and as the preference holding the number of the bike ridden, which sets their
// step.
struct Street {
    explicit Street(int bike)
        : h([](Scene& s) {
              waypoint(s, "mopo", {0, 0, 0});
              auto withModel = [&](const char* name) {
                  SceneObject* c = s.createObject(name);
                  SceneObject* model = s.createObject("model", c);
                  for (int i = 0; i < 5; ++i) s.createObject("w" + std::to_string(i), model);
                  return c;
              };
              withModel("car2")->addComponent<game::car2>();
              withModel("car2b")->addComponent<game::car2b>();
              SceneObject* c = s.createObject("car");
              c->transform().setPosition({-10, 0, 4});
              c->addComponent<game::car>();
          }) {
        // The preference must be in place before the frames run, because the cars take it up
        // during them.
        h.prefs().setInt("mopo", bike);
        h.frames(60); // past the one-second look-up
    }
    Harness h;
    Transform& t(const char* n) { return h.find(n)->transform(); }
};

} // namespace

// The bikes sit on both sides of each change of step: 4 and 5, then 14 and 15.
TEST(StreetCars, Car2StepsByTheBikeRidden) {
    struct Case {
        int bike;
        float step;
    } cases[] = {{0, 0.3f}, {4, 0.3f}, {5, 0.6f}, {14, 0.6f}, {15, 0.8f}};
    for (const Case& c : cases) {
        // The step is negative because the car drives towards -X.
        EXPECT_FLOAT_EQ(game::car2::stepFor(c.bike), -c.step);
        Street r(c.bike);
        // The car has been driving since the look-up, so its step is measured from where it is now
        // and not from where it was built.
        float x0 = r.t("car2").position().x;
        r.h.fixedSteps(1);
        EXPECT_NEAR(r.t("car2").position().x - x0, -c.step, 1e-4f) << c.bike;
        // The wheels of its model turn.
        EXPECT_NE(r.t("car2").find("model/w1")->localRotation(), Quaternion{});
    }
}

TEST(StreetCars, CarsJumpBackIntoViewAroundTheBike) {
    // Bike 8 gives steps of 0.6, the figure used in the bounds below.
    Street r(8);
    // `car2` drives towards -X: once it is 50 beyond the bike's side it goes 350 behind the bike.
    // Both are checked once a second, and drive on after a jump until the test looks.
    r.t("car2").setPosition({200, 0, 7});
    r.t("car2b").setPosition({-100, 0, 10});
    // One frame more than a second, so the check made once a second falls within it wherever its
    // timer stands. After the jump a car can drive at most 51 * 0.6 = 30.6, hence the range from
    // -380.6 to -350 for `car2`.
    r.h.frames(51);
    EXPECT_LT(r.t("car2").position().x, -350 + 0.1f);
    EXPECT_GT(r.t("car2").position().x, -350 - 0.6f * 51);
    // `car2b` comes round on the other side, at +350, and also drives on towards -X, so its range
    // lies below the landing point.
    EXPECT_LT(r.t("car2b").position().x, 350 + 0.1f);
    EXPECT_GT(r.t("car2b").position().x, 350 - 0.6f * 51);
    EXPECT_FLOAT_EQ(r.t("car2").position().z, 7);
    // `car` runs on at 25 a second; the bike more than 20 past it sends it 350 ahead.
    float x = r.t("car").position().x;
    // 50 frames of 0.02 s make one second, and so 25 units at 0.5 a frame.
    r.h.frames(50);
    EXPECT_NEAR(r.t("car").position().x - x, 25, 0.01f);
    r.h.find("mopo")->transform().setPosition({200, 0, 0});
    r.h.frames(1);
    // The jump lands at 200 + 350 = 550, and the car still drives its 0.5 in that same frame.
    EXPECT_NEAR(r.t("car").position().x, 550 + 0.5f, 0.05f);
}

// Names count from 1 and indices from 0, so index 24 is carpointa25 and index 16 is carpointb17.
// Point i stands at x = 10 i, which lets a destination be told by its position.
TEST(CityCar, RouteAWrapsFrom24ToZeroAndRouteBFrom16) {
    for (int route : {0, 2}) {
        Harness h([route](Scene& s) {
            waypoint(s, "mopo", {0, 0, 0});
            const char* prefix = route == 0 ? "carpointa" : "carpointb";
            int count = route == 0 ? 25 : 17;
            for (int i = 1; i <= count; ++i) waypoint(s, (prefix + std::to_string(i)).c_str(), {10.0f * i, 0, 20});
            SceneObject* c = s.createObject("normalcar");
            // The scene has no ground for the agent to follow.
            c->addComponent<SteeringAgent>()->followGround = false;
            auto* nc = c->addComponent<game::normalcar>();
            nc->autoluku = route;
            // Starting on the last point puts the wrap just one arrival away.
            nc->monesko = count - 1;
        });
        h.frames(1);
        auto* nc = h.component<game::normalcar>("normalcar");
        const int last = route == 0 ? 24 : 16;
        EXPECT_EQ(nc->lastIndex(), last);
        EXPECT_EQ(nc->kohde, &h.find(route == 0 ? "carpointa25" : "carpointb17")->transform());
        // Put it at its target: the next frame takes the first point of the ring.
        h.find("normalcar")->transform().setPosition(nc->kohde->position());
        h.frames(1);
        EXPECT_EQ(nc->monesko, 0) << route;
        EXPECT_EQ(h.find("normalcar")->getComponent<SteeringAgent>()->destination(), (Vector3{10, 0, 20}));
        // restart() goes back to where it began.
        nc->restart();
        // The index had moved on to 0, so this shows that the starting index is remembered apart
        // from the current one.
        EXPECT_EQ(nc->monesko, last);
    }
}

TEST(CityCar, GoesOnceTheBikeIsMoreThan550Away) {
    Harness h([](Scene& s) {
        waypoint(s, "mopo", {0, 0, 0});
        SceneObject* c = s.createObject("normalcar");
        // The agent is held still, so only the bike's move changes the distance.
        c->addComponent<SteeringAgent>()->isStopped = true;
        c->addComponent<game::normalcar>();
    });
    h.frames(150);
    EXPECT_NE(h.find("normalcar"), nullptr);
    h.find("mopo")->transform().setPosition({600, 0, 0});
    // 3.2 seconds leave room for a distance check that need not come every frame.
    h.frames(160);
    EXPECT_EQ(h.find("normalcar"), nullptr);
}

TEST(VariantPickers, LowGraphicsShowsNoParkedCarsOrClutterButTheMotorbike) {
    for (int shadow : {0, 1, 2, 3}) {
        Harness h([](Scene& s) {
            auto kids = [&](const char* name, int n) {
                SceneObject* o = s.createObject(name);
                for (int i = 0; i < n; ++i) s.createObject("v" + std::to_string(i), o);
                return o;
            };
            kids("autot", 3)->addComponent<game::randomautot>();
            kids("jutut", 6)->addComponent<game::randomjutut>();
            kids("motor", 3)->addComponent<game::randommotor>();
        });
        // Set before the first frame, in which the pickers make their choice.
        h.prefs().setInt("shadow", shadow);
        h.frames(1);
        auto shown = [&](const char* name) {
            int n = 0;
            for (Transform* c : h.find(name)->transform().children()) n += c->object().activeSelf();
            return n;
        };
        // Settings 1 and 3 show exactly one variant, 0 and 2 none. The motorbike is checked apart
        // below, as it shows one under all four.
        const int expected = shadow == 1 || shadow == 3 ? 1 : 0;
        EXPECT_EQ(shown("autot"), expected) << shadow;
        EXPECT_EQ(shown("jutut"), expected) << shadow;
        EXPECT_EQ(shown("motor"), 1) << shadow;
        // Picking again must not add a second variant to the first, nor bring one back where the
        // setting hides them.
        h.component<game::randomautot>("autot")->checknow();
        EXPECT_EQ(shown("autot"), expected) << shadow;
    }
}

TEST(CityBlock, ShowsItsContentAndHidesItOnceTheBikeIsFarAway) {
    Harness h([](Scene& s) {
        waypoint(s, "mopo", {0, 0, 0});
        SceneObject* block = s.createObject("block");
        // The content starts switched off, so it is the call to activenow() that shows it.
        s.createObject("content", block)->setActive(false);
        block->addComponent<game::cityparent>();
    });
    h.frames(1);
    h.component<game::cityparent>("block")->activenow();
    EXPECT_TRUE(h.find("content")->activeSelf());
    h.find("mopo")->transform().setPosition({1001, 0, 0});
    h.frames(400); // 8 s: the first check is 10 s on
    EXPECT_TRUE(h.find("content")->activeSelf());
    // Together with the frames before, this makes 551 frames or about 11 seconds, just past the
    // first check. The bike is then 1001 away.
    h.frames(150);
    EXPECT_FALSE(h.find("content")->activeSelf());
}
