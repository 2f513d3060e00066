#pragma once
// The ride camera on "Main Camera": follows the bike beside its line of travel, shows the speed
// and takes the on-screen buttons (throttle, brake, lean intents, gears, tricks, bike reset).
// In the levels it looks ahead of the bike and widens as the bike gets faster, shakes a moment
// on a hard landing and, after a fall, follows the rider.
#include <string>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Camera;
class RigidBody;
class Text;
class UiImage;
} // namespace engine

namespace game {

class BikeControl;

// How the camera frames the bike in the levels. The look-ahead is a share of the half width of
// a 16:9 view beside the bike, so the bike sits at the same place whatever the lens; a narrower
// screen shows it a little further left, which keeps it clear of the buttons down the right.
struct BikeFraming {
    float side = 5.0f;         // m beside the line of travel
    float height = 2.4f;       // m above the bike
    float aheadAtRest = 0.22f; // of the half view: the bike at 39 % of the width
    float aheadAtSpeed = 0.3f; // the bike at 35 % of the width, the road ahead in view
    float fovAtRest = 50.0f;   // degrees, vertical
    float fovAtSpeed = 55.0f;
    float fullSpeed = 80.0f;  // km/h where the framing is at its widest
    float settle = 1.6f;      // per second: how fast the framing follows a change of speed
    float shakeCap = 0.14f;   // m: the most a landing shakes the view
    float shakeTime = 0.45f;  // s a shake lasts
    float crashFollow = 2.5f; // per second: how fast the camera closes on a falling rider
};

struct BikeUI {
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::UiImage> barShiftGUI;
};

class BikeCamera : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;   // the bike, "mopo"
    engine::Ref<engine::SceneObject> BikerMan; // the rider, "Player"
    engine::Ref<BikeControl> bikeScript;
    engine::RigidBody* myRigidbody = nullptr;
    BikeUI bikeUI;
    float restTime = 0;
    int maa = 0;
    float xarvo = 0, yarvo = 0, zarvo = 0;
    int camshaftmaara = 0;
    BikeFraming framing;

    // How much of the framing's speed the camera now gives (0 standing .. 1 full speed), and how
    // far the last landing shakes it (m, decaying to 0).
    float speedShare = 0;
    float shake = 0;

    // How hard a landing at `fallSpeed` m/s down shakes the view, in metres: 0 for a soft one,
    // never above `cap`.
    static float shakeFor(float fallSpeed, float cap);
    // Shakes the view by `metres` (capped); a harder shake replaces a softer one under way.
    void kick(float metres);
    // Where the shake puts the camera now, off its framed place.
    engine::Vector3 shakeOffset() const;

    void start() override;
    void update() override;

    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeShift(int shifting);
    void BikeShift2(int shifting2);
    void gearupp();
    void geardownn();
    void checkpauke();
    void BikeStunt();
    void BikeStuntnew(const std::string& numbers);
    void RestBike();
    const engine::MessageTable* messages() const override;

private:
    engine::Routine findparts();
    void lookupAgain();
    void watchLanding(float dt);
    void followCrash(float dt);
    bool rotationKept_ = false;
    engine::Quaternion rideRotation_;
    float shakeAge_ = 1e9f;
    float shakeStart_ = 0;
    float airTime_ = 0, fallSpeed_ = 0;
    engine::Camera* lens_ = nullptr;
};

} // namespace game
