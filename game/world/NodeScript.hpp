#pragma once
// One waypoint of a route. The nodes of a route are the children of one parent; each knows its
// neighbours and the vehicle that drives it. Speeds live here and smooth stops change them in
// place, so a route belongs to one vehicle.
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class SceneObject;
}

namespace game {

// A node and its speed as the route recorded them.
struct NodeListClass {
    engine::SceneObject* Node = nullptr;
    float Speed = 0;
};

class NodeScript : public engine::Behaviour {
public:
    bool CurvePoint = false;
    bool StopPoint = false;
    bool SmoothStopping = false;
    float StopTime = 0;
    // Where the editor drew the curve's ends; nothing reads them while riding.
    float EntryDistance = 0, ExitDistance = 0;
    float Speed = 0;
    engine::SceneObject* BefNode = nullptr;
    engine::SceneObject* AftNode = nullptr;
    engine::Vector3 CurveStartPoint, CurveEndPoint;
    engine::SceneObject* Car = nullptr;
    NodeListClass ThisNodeClass;

    void start() override;
    void onDestroy() override;
};

} // namespace game
