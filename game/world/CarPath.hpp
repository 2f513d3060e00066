#pragma once
// A vehicle that drives a chain of waypoint nodes: corners marked as curves are rounded into
// arcs of sampled points, and a routine moves the vehicle from point to point once per physics
// step at each node's speed, turning it towards the point ahead, easing into and out of stops.
#include <cstdint>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
#include "game/world/NodeScript.hpp"

namespace game {

class CarPath : public engine::Behaviour {
public:
    std::vector<engine::SceneObject*> Nodes;
    std::vector<NodeListClass> NodesProperties;
    float RotationSpeed = 50;
    int NumberOfTurnPoints = 100;
    float NodeThreshold = 2;
    bool Repeat = true;
    bool ReverseDirections = false;
    bool SingleSpeedForAllNodes = false;
    float SingleSpeed = 0;
    engine::SceneObject* NodeParent = nullptr;
    std::vector<engine::Vector3> points;
    engine::Quaternion SampledRotation;
    float OriginalSpeed = 0;

    void start() override;
    void stoppaakaikki();
    void SampleRotation();
    void MTSP();
    void ReevaluatePath();
    void RecalculatePath();

    const engine::MessageTable* messages() const override;

    // Arrival distance and turning rate for a route's average node speed; false in the gap where
    // both keep their values. `recalculated` uses the table of RecalculatePath.
    static bool bandFor(float average, bool recalculated, float& threshold, float& rotation);
    // The N samples of the rounded corner from `from` over `corner` to `to`; the last is `to`.
    static void sampleCurve(engine::Vector3 from, engine::Vector3 corner, engine::Vector3 to, int n,
                            std::vector<engine::Vector3>& out);

    // Which point and node the follower is at, for the HUD and tests.
    int currentNode() const { return node_; }
    int currentPoint() const { return point_; }

private:
    void buildPath(bool recalculated);
    void startFollower();
    engine::Routine follower();
    float speedOf(int n) const;
    void setSpeed(int n, float v);
    NodeScript* nodeAt(int n) const;
    float approachFactor(int n) const;

    int node_ = 0;
    int point_ = 0;
    std::uint64_t follower_ = 0;
};

} // namespace game
