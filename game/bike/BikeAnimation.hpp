#pragma once
// Keeps the rider on the bike: animator parameters from the bike, hands and feet pinned to
// the grips and pegs by IK, the seat shifted for wheelies and endos; and the fall, which is the
// one way a ride is lost: the rider comes off as a ragdoll and the crash menu comes up.
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
#include "game/bike/Ragdoll.hpp"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class RigidBody;
} // namespace engine

namespace game {

class BikeControl;

struct IKPoints {
    engine::Ref<engine::SceneObject> leftHand, rightHand, leftFoot, rightFoot;
};

class BikeAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> myBike;
    engine::Ref<engine::SceneObject> player;
    engine::Animator* animator = nullptr;
    IKPoints ikPoints;
    bool ikActive = true;
    engine::AudioSource* crashSound = nullptr;
    float RestTime = 5;
    engine::Ref<BikeControl> BikeScript;
    engine::RigidBody* bikeRigidbody = nullptr;
    engine::Vector3 myPosition;
    engine::Quaternion myRotation;
    float timer = 0;
    float steer = 0;
    float speed = 0;
    bool grounded = true;
    float groundedTime = 0;
    int drifting = 0;
    int time = 0; // the fall menu was shown (Component::time() is the clock)
    int isgoal = 0;
    int rewardcoins = 0;

    void awake() override;
    void update() override;
    void fixedUpdate() override;

    void kaatuunytt();
    void maaliin1();
    void maaliin3();
    void driftaany();
    void DisableRagdoll(bool active);
    // The ragdoll's parts still waiting to come clear of the bike after a fall.
    int partsHeldBack() const { return ragdoll_.partsHeldBack(); }
    const engine::MessageTable* messages() const override;

private:
    engine::Routine lookForHandles();
    void findHandles();
    void ikPass();
    Ragdoll ragdoll_;
};

} // namespace game
