#pragma once
// What the bike leaves in the air and on the road: tyre smoke on burnouts and drifts, dust when
// it lands off the street, sparks while the tail scrapes, a burst of flame on a backfire, and
// skid marks behind a sliding rear tyre. It sits on the bike beside BikeControl, reads its state
// each physics step and changes nothing of it. A run nobody watches (no window) switches it off
// at the start.
#include <memory>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace game {

class BikeControl;
class SkidMarks;

// What happened in one step, as far as the effects care.
struct FxCause {
    float speed = 0; // km/h
    bool rearOnGround = false;
    bool drifting = false;   // the drift is on
    bool burnout = false;    // throttle and brake held together
    float rearSlide = 0;     // 0..1: how much the rear tyre slides or spins
    bool offRoad = false;    // the wheels are on something other than the street
    float landing = 0;       // 0..1: the strength of a touch-down this step, 0 when none
    bool tailScrape = false; // the tail is on the road
    bool backfire = false;   // a backfire went off this step
};

// How many particles each effect lets out this step, and whether the rear tyre marks the road.
struct FxEmit {
    int smoke = 0, dust = 0, sparks = 0, flame = 0;
    bool skid = false;
    bool operator==(const FxEmit&) const = default;
};

class BikeEffects : public engine::Behaviour {
public:
    // Made at start: the emitters ride with the bike; the marks lie in the world.
    engine::ParticleSystem* smoke = nullptr;
    engine::ParticleSystem* dust = nullptr;
    engine::ParticleSystem* sparks = nullptr;
    engine::ParticleSystem* flame = nullptr;
    std::shared_ptr<SkidMarks> skidMarks;
    engine::Ref<engine::SceneObject> skidObject;

    FxEmit lastEmit; // what the last step let out

    static FxEmit decide(const FxCause& cause);

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onComponentDestroy() override;

    // Makes the emitters and the marks: start does it when there is a window to draw them.
    void build();
    // Lets out what `emit` asks for at the rear tyre's contact `ground` and at the exhaust, thrown
    // with some of the bike's `velocity`.
    void apply(const FxEmit& emit, engine::Vector3 ground, engine::Vector3 velocity, float now);

private:
    BikeControl* bike_ = nullptr;
    engine::Transform* exhaust_ = nullptr;
    int airSteps_ = 0;
    float fallSpeed_ = 0;
    int lastBackfire_ = 0;
    bool marking_ = false, smoking_ = false;
    float lastRefresh_ = -1e9f;
    engine::Vector3 lastMark_, lastSmoke_;
};

} // namespace game
