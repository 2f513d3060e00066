#pragma once
// Joints hold the RigidBody on their own object to another body at an anchor, with limits on how
// far it may turn. The pose the two bodies have when the joint comes into force is its rest pose:
// the limits are measured from there. A joint is in force while its bodies are in the world and
// at least one of them is dynamic; between bodies it holds, the two do not collide.
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct JointData;

class Joint : public Component {
public:
    ~Joint() override;

    // The body held to; none holds the own body to a point fixed in the world.
    Ref<RigidBody> connectedBody;
    // In the own object's space: where the bodies meet, and the joint's main axis (the hinge's
    // axis; a cone-twist joint's twist axis, about which the cone of its swing is centred).
    Vector3 anchor;
    Vector3 axis{1, 0, 0};

    void onCreated() override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onComponentDestroy() override;

    // Settings changed after creation take effect when the joint is next put in force (for
    // instance when a body turns dynamic); this puts it in force again at once.
    void refresh();

protected:
    Joint() = default;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    JointData* data_ = nullptr;
};

// Turns about one axis, between two angles (degrees, from the rest pose, right-handed about
// `axis` as seen in the own object's space).
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float minAngle = -45.0f;
    float maxAngle = 45.0f;
};

// A ball joint whose swing stays inside a cone about `axis` and whose twist about it is limited,
// as a shoulder, hip or neck moves (degrees, from the rest pose).
class ConeTwistJoint : public Joint {
public:
    float swingLimit = 45.0f; // half-angle of the cone
    float twistLimit = 20.0f; // either way
};

} // namespace engine
