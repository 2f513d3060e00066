#pragma once
// The bicycle's rider: leans and shifts with the inputs, keeps hands and feet on the grips and
// pedals, puts a foot down at a standstill, pedals backwards in reverse, plays the stunt
// animations and comes off as a ragdoll when the bicycle crashes.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Animator;
class RigidBody;
} // namespace engine

namespace game {

class bicycle_code;
class controlHub;

class biker_logic_mecanim : public engine::Behaviour {
public:
    // The rider's bones, which the ragdoll template has at the same paths.
    static constexpr std::array<const char*, 11> kBones{
        "root/Hips",
        "root/Hips/Spine/Chest",
        "root/Hips/Spine/Chest/Neck/Head",
        "root/Hips/Spine/Chest/lShoulder/lArm",
        "root/Hips/Spine/Chest/lShoulder/lArm/lForearm",
        "root/Hips/Spine/Chest/rShoulder/rArm",
        "root/Hips/Spine/Chest/rShoulder/rArm/rForearm",
        "root/Hips/lUpperLeg",
        "root/Hips/lUpperLeg/lLeg",
        "root/Hips/rUpperLeg",
        "root/Hips/rUpperLeg/rLeg",
    };

    engine::Animator* myAnimator = nullptr;
    float IK_rightWeight = 1, IK_leftWeight = 1;
    float IK_rightLegWeight = 1;
    float IK_leftLegWeight = 1.401298e-45f; // the smallest positive float: no visible pull
    float bikerLeanAngle = 0;
    float bikerMoveAlong = 0;
    float reverseSpeed = 0;
    engine::Transform* lookPoint = nullptr;
    engine::Transform* camPoint = nullptr;
    engine::Transform* IK_rightHandTarget = nullptr;
    engine::Transform* IK_leftHandTarget = nullptr;
    engine::Transform* IK_rightLegTarget = nullptr;
    engine::Transform* IK_leftLegTarget = nullptr;
    std::string ragDoll; // template path; instances are "char_ragDoll(Clone)"
    bool ragdollLaunched = false;
    engine::Transform* fakeCharPhysJoint = nullptr;
    engine::SceneObject* bikeRideOn = nullptr;
    engine::Ref<bicycle_code> bikeStatusCrashed;
    engine::SceneObject* ctrlHub = nullptr;
    engine::Ref<controlHub> outsideControls;
    int ismultiplayer = 0;
    // The rider leaves the bicycle with its speed; this much more upward (m/s) makes it a fall.
    float ragdollLift = 1.5f;

    void start() override;
    void update() override;

    void PlayA(const std::string& name);
    void createRagDoll();
    void bikerComeback();
    const engine::MessageTable* messages() const override;

    // The weight of the foot-down layer after the last frame.
    float footDownWeight() const;
    // The figure the next fall uses, built with the rider and kept out of the ride (inactive,
    // "parked ragdoll") until then; null while in use or when none could be built.
    engine::SceneObject* parkedRagdoll() const { return dollParked_ ? doll_.get() : nullptr; }

private:
    // Every transform below the figure's root as the template made it, to put a used figure back.
    struct DollPose {
        engine::Ref<engine::SceneObject> o;
        engine::Ref<engine::SceneObject> parent;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    void buildRagdoll();
    engine::SceneObject* takeRagdoll(engine::Vector3 at, engine::Quaternion turn);
    void parkRagdoll();
    engine::Ref<engine::SceneObject> doll_;
    std::vector<DollPose> dollPoses_;
    bool dollParked_ = false;

    void ikPass();
    bool ownBicycle() const;
    engine::RigidBody* bikeBody() const;
};

} // namespace game
