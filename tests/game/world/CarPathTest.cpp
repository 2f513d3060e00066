// CarPath on small routes along X laid out in a fixture scene: the arrival and turning bands,
// the sampled corners, a smooth stop with its wait and pull-away, the end of a route with and
// without Repeat, and a route of one node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Harness.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/CarPath.hpp"

using namespace engine;
using game::CarPath;
using game::NodeScript;

namespace {

struct NodeSpec {
    Vector3 at;
    float speed = 10;
    bool stop = false, smooth = false;
    float stopTime = 0;
    bool curve = false;
    Vector3 curveStart{}, curveEnd{};
};

struct Route {
    explicit Route(std::vector<NodeSpec> nodes, Vector3 carAt = {}, bool repeat = true, int turnPoints = 100)
        : h([=](Scene& s) {
              SceneObject* parent = s.createObject("route");
              std::vector<SceneObject*> made;
              for (size_t i = 0; i < nodes.size(); ++i) {
                  SceneObject* n = s.createObject("node" + std::to_string(i), parent);
                  n->transform().setPosition(nodes[i].at);
                  auto* ns = n->addComponent<NodeScript>();
                  ns->Speed = nodes[i].speed;
                  ns->StopPoint = nodes[i].stop;
                  ns->SmoothStopping = nodes[i].smooth;
                  ns->StopTime = nodes[i].stopTime;
                  ns->CurvePoint = nodes[i].curve;
                  ns->CurveStartPoint = nodes[i].curveStart;
                  ns->CurveEndPoint = nodes[i].curveEnd;
                  made.push_back(n);
              }
              SceneObject* car = s.createObject("car");
              car->transform().setPosition(carAt);
              auto* path = car->addComponent<CarPath>();
              path->Nodes = made;
              path->NodeParent = parent;
              path->Repeat = repeat;
              path->NumberOfTurnPoints = turnPoints;
              for (size_t i = 0; i < made.size(); ++i) made[i]->getComponent<NodeScript>()->Car = car;
          }) {}
    Harness h;
    CarPath& path() { return *h.component<CarPath>("car"); }
    Vector3 car() { return h.find("car")->transform().position(); }
    NodeScript& node(int i) { return *h.component<NodeScript>("node" + std::to_string(i)); }
};

} // namespace

TEST(CarPath, ArrivalAndTurningBandsByAverageSpeed) {
    struct Case {
        float average;
        bool recalculated, set;
        float threshold, rotation;
    } cases[] = {
        {11.9f, false, true, 0.35f, 30}, {12, false, false, 0, 0},      {19.9f, true, false, 0, 0},
        {20, false, true, 0.95f, 100},   {75, false, true, 1.35f, 120}, {75, true, true, 1.55f, 120},
        {150, false, true, 1.55f, 150},  {150, true, true, 1.95f, 150}, {299, false, true, 2.75f, 250},
        {300, false, true, 2.5f, 350},   {300, true, true, 2.5f, 350},
    };
    for (const Case& c : cases) {
        float threshold = -1, rotation = -1;
        EXPECT_EQ(CarPath::bandFor(c.average, c.recalculated, threshold, rotation), c.set) << c.average;
        EXPECT_FLOAT_EQ(threshold, c.set ? c.threshold : -1) << c.average;
        EXPECT_FLOAT_EQ(rotation, c.set ? c.rotation : -1) << c.average;
    }
}

TEST(CarPath, AnAverageInTheGapKeepsItsValuesForTheFirstStepThenArrivesAtThree) {
    // Speeds 10 and 20 average 15; the car starts 2.5 short of the first node, outside the
    // object's arrival distance 2 but inside the later 3.
    Route r({{{0, 0, 0}, 10}, {{50, 0, 0}, 20}}, {-2.5f, 0, 0}, false);
    r.h.scene().runStarts();
    EXPECT_FLOAT_EQ(r.path().NodeThreshold, 3);
    EXPECT_FLOAT_EQ(r.path().RotationSpeed, 50);
    // The first step, at the start, moved it one step at the first node's speed; the next one
    // finds it arrived and heads for the second node.
    EXPECT_NEAR(r.car().x, -2.5f + 0.02f * 10, 1e-4f);
    EXPECT_EQ(r.path().currentNode(), 0);
    r.h.fixedSteps(1);
    EXPECT_EQ(r.path().currentNode(), 1);
    EXPECT_NEAR(r.car().x, -2.3f + 0.02f * 20, 1e-4f);
}

TEST(CarPath, ACornerIsSampledEndingExactlyAtItsEndWhichAdvancesTheNode) {
    NodeSpec corner{{40, 0, 0}, 25, false, false, 0, true, {30, 0, 0}, {40, 0, 10}};
    Route r({{{0, 0, 0}, 25}, corner}, {}, false);
    r.h.frames(1);
    const auto& pts = r.path().points;
    ASSERT_EQ(pts.size(), 101u);
    EXPECT_EQ(pts[1], (Vector3{30, 0, 0}));
    EXPECT_EQ(pts.back(), (Vector3{40, 0, 10}));
    // Halfway along the curve: a quarter of each end and half the corner.
    std::vector<Vector3> three;
    CarPath::sampleCurve({30, 0, 0}, {40, 0, 0}, {40, 0, 10}, 3, three);
    EXPECT_EQ(three[1], (Vector3{37.5f, 0, 2.5f}));
    // Too few samples asked for still gives both ends.
    std::vector<Vector3> one;
    CarPath::sampleCurve({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, 1, one);
    EXPECT_EQ(one.size(), 2u);

    EXPECT_EQ(r.path().currentNode(), 1);
    r.h.fixedSteps(200);
    // The curve ends within the arrival distance of its end, facing along it (towards +Z).
    EXPECT_LT(Vector3::distance(r.car(), {40, 0, 10}), 3.01f);
    EXPECT_EQ(r.path().currentNode(), 1);
    EXPECT_GT(r.h.find("car")->transform().forward().z, 0.5f);
}

TEST(CarPath, ASmoothStopSlowsWaitsAndPullsAwayFromTwo) {
    // 60 to the stop node and 60 on; the car starts at the first node.
    Route r({{{0, 0, 0}, 10}, {{60, 0, 0}, 10, true, true, 1.0f}, {{120, 0, 0}, 8}}, {}, false);
    r.h.frames(1);
    // Approaching the stop: the node's speed falls with the distance covered.
    r.h.fixedSteps(150);
    float x1 = r.car().x;
    float slowed = r.node(1).Speed;
    EXPECT_LT(slowed, 10.0f);
    EXPECT_GT(slowed, 0.05f);
    r.h.fixedSteps(50);
    EXPECT_LT(r.node(1).Speed, slowed);
    EXPECT_GT(r.car().x, x1);

    // Find the arrival: the car stops moving once it is within 3 of the node and waits there.
    float last = r.car().x;
    int still = 0, steps = 0;
    while (steps < 2000 && still < 10) {
        r.h.fixedSteps(1);
        ++steps;
        still = r.car().x == last ? still + 1 : 0;
        last = r.car().x;
    }
    ASSERT_EQ(still, 10) << "never stopped at the stop node";
    EXPECT_NEAR(r.car().x, 57, 0.01f);
    // The stop node's own speed is back as it was.
    EXPECT_FLOAT_EQ(r.node(1).Speed, 10);
    int waited = 10;
    while (r.car().x == last && waited < 200) {
        r.h.frames(1);
        ++waited;
    }
    // One second of waiting (50 steps), give or take the frame it resumes in.
    EXPECT_NEAR(waited, 50, 2);
    // Pulling away: the first steps at about 2 a second, then faster towards the stored 8.
    float from = r.car().x;
    r.h.fixedSteps(1);
    EXPECT_LT(r.car().x - from, 0.02f * 4);
    const float first = r.car().x - from;
    r.h.fixedSteps(600);
    float a = r.car().x;
    r.h.fixedSteps(1);
    EXPECT_GT(r.car().x - a, first * 2);
    EXPECT_LT(r.car().x - a, 0.02f * 8 + 1e-4f);
    r.h.fixedSteps(2000);
    // Arrived short of its full speed, the node gets its stored speed back for the next lap.
    EXPECT_NEAR(r.car().x, 117, 0.2f);
    EXPECT_FLOAT_EQ(r.node(2).Speed, 8);
}

TEST(CarPath, WithoutRepeatTheCarStaysAtTheLastPointAndWithRepeatItComesBack) {
    Route once({{{0, 0, 0}, 25}, {{30, 0, 0}, 25}}, {}, false);
    once.h.frames(1);
    once.h.fixedSteps(200);
    Vector3 end = once.car();
    EXPECT_NEAR(end.x, 27, 0.5f);
    once.h.fixedSteps(200);
    EXPECT_EQ(once.car(), end);

    Route again({{{0, 0, 0}, 25}, {{30, 0, 0}, 25}}, {}, true);
    again.h.frames(1);
    float far = 0;
    for (int i = 0; i < 80; ++i) {
        again.h.fixedSteps(1);
        far = std::max(far, again.car().x);
    }
    EXPECT_NEAR(far, 27, 0.5f);
    EXPECT_LT(again.car().x, far - 5);
}

TEST(CarPath, OneNodeMovesNothingAndSaysSo) {
    Route r({{{10, 0, 0}, 25}}, {}, true);
    r.h.frames(50);
    EXPECT_EQ(r.car(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(r.h.log().contains("Too few nodes to follow"));
}

TEST(CarPath, ARemovedNodeLeavesTheRouteAndJoinsItsNeighbours) {
    Route r({{{0, 0, 0}, 25}, {{30, 0, 0}, 25}, {{60, 0, 0}, 25}}, {}, false);
    r.node(0).AftNode = r.h.find("node1");
    r.node(1).BefNode = r.h.find("node0");
    r.node(1).AftNode = r.h.find("node2");
    r.node(2).BefNode = r.h.find("node1");
    r.h.frames(1);
    r.h.scene().destroy(r.h.find("node1"));
    r.h.frames(1);
    ASSERT_EQ(r.path().Nodes.size(), 2u);
    EXPECT_EQ(r.node(0).AftNode, r.h.find("node2"));
    EXPECT_EQ(r.path().NodesProperties.size(), 2u);
    // Rebuilt from what is left: two nodes, two points.
    r.path().ReevaluatePath();
    EXPECT_EQ(r.path().points.size(), 2u);
}
