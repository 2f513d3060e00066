#include "game/bike/BikeNoises.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Time.hpp"
#include "game/bike/BikeControl.hpp"

namespace game {

namespace math = engine::math;

namespace {

// Steps in the air before touching down counts as a landing rather than a bump in the road.
constexpr int kAirSteps = 8;

void ease(engine::AudioSource* s, float volume, float pitch, float t) {
    if (!s) return;
    s->volume = math::clamp01(math::lerp(s->volume, volume, t));
    s->pitch = pitch;
}

} // namespace

float BikeNoises::slideAmount(float sidewaysSlip, float forwardSlip, bool drifting, float speed) {
    if (speed < 5) return 0.0f;
    // The thresholds where the bike's own wheel step starts to call it sliding.
    float side = math::clamp01((std::fabs(sidewaysSlip) - 0.3f) / 0.7f);
    float spin = math::clamp01((std::fabs(forwardSlip) - 0.5f) / 1.0f);
    float a = std::max(side, spin);
    if (drifting) a = std::max(a, 0.5f + 0.5f * a);
    return a;
}

float BikeNoises::windAmount(float speed) {
    float a = math::clamp01((speed - 30.0f) / 170.0f);
    return a * a;
}

float BikeNoises::landingStrength(float fallSpeed) {
    if (fallSpeed < 1.0f) return 0.0f;
    return math::clamp(0.25f + fallSpeed / 8.0f, 0.0f, 1.0f);
}

void BikeNoises::start() {
    bike_ = object().getComponent<BikeControl>();
    // Nobody hears a headless run: its steps are left as they were before there was a wind.
    if (engine::synth::silent()) setEnabled(false);
}

void BikeNoises::update() {
    // The pause runs no steps: the wind and the tyres fall quiet at once instead of holding on
    // under the menu.
    if (time().timeScale != 0) return;
    if (squeal) squeal->volume = 0;
    if (wind) wind->volume = 0;
}

void BikeNoises::fixedUpdate() {
    if (!bike_ || bike_->live.ready != 1) {
        // After a fall or before the start: nothing slides and nothing rushes past any more.
        squealLevel = windLevel = 0;
        ease(squeal, 0, squeal ? squeal->pitch : 1, 0.1f);
        ease(wind, 0, wind ? wind->pitch : 1, 0.05f);
        airSteps_ = 0;
        return;
    }
    BikeControl& b = *bike_;

    float slide = 0;
    bool onGround = false;
    for (const WheelComponent& w : b.body().wheels) {
        if (!w.collider) continue;
        engine::WheelHit hit;
        if (!w.collider->getGroundHit(hit)) continue;
        onGround = true;
        slide = std::max(slide, slideAmount(hit.sidewaysSlip, hit.forwardSlip, b.drive().suttaa == 1, b.drive().speed));
    }
    squealLevel = slide;
    ease(squeal, 0.45f * slide, 0.85f + 0.35f * slide, 0.15f);

    windLevel = windAmount(b.drive().speed);
    ease(wind, 0.4f * windLevel, 0.75f + 0.6f * windLevel, 0.05f);

    const float down = b.body().myRigidbody ? -b.body().myRigidbody->velocity().y : 0.0f;
    if (!onGround) {
        ++airSteps_;
        fallSpeed_ = std::max(0.0f, down);
        return;
    }
    if (airSteps_ >= kAirSteps) {
        float strength = landingStrength(fallSpeed_);
        if (strength > 0 && thud && landing) {
            lastLanding = strength;
            // A big drop sounds deeper as well as louder.
            thud->pitch = math::clamp(1.15f - 0.04f * fallSpeed_, 0.75f, 1.15f);
            thud->playOneShot(landing, strength);
        }
    }
    airSteps_ = 0;
    fallSpeed_ = 0;
}

} // namespace game
