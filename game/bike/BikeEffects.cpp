#include "game/bike/BikeEffects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Time.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/BikeNoises.hpp"
#include "game/bike/SkidMarks.hpp"

namespace game {

using engine::Color;
using engine::Vector3;
namespace math = engine::math;

namespace {

// Steps in the air before touching down counts as a landing, as the thud hears it.
constexpr int kAirSteps = 8;
// Below this the rear tyre grips; above it, it smokes and marks the road.
constexpr float kSmokingSlide = 0.35f;
// Seconds between uploads of the skid marks.
constexpr float kRefreshEvery = 0.1f;

engine::ParticleSystem* emitter(engine::Scene& s, engine::SceneObject& parent, const char* name,
                                const engine::ParticleSettings& look, Vector3 euler = {}) {
    engine::SceneObject* o = s.createObject(name, &parent);
    o->transform().setLocalRotation(engine::Quaternion::euler(euler));
    auto* ps = o->addComponent<engine::ParticleSystem>();
    ps->configure(look);
    return ps;
}

} // namespace

FxEmit BikeEffects::decide(const FxCause& c) {
    FxEmit e;
    const bool sliding = c.rearOnGround && c.speed > 5 && (c.drifting || c.rearSlide > kSmokingSlide);
    // A burnout stands still and spins: all smoke, no line on the road.
    const bool spinning = c.rearOnGround && c.burnout;
    if (sliding || spinning) e.smoke = (c.drifting || c.burnout || c.rearSlide > 0.7f) ? 2 : 1;
    e.skid = sliding;
    if (c.landing > 0 && c.offRoad) e.dust = 12 + static_cast<int>(std::lround(30.0f * math::clamp01(c.landing)));
    if (c.tailScrape && c.speed > 1) e.sparks = 3;
    if (c.backfire) e.flame = 14;
    return e;
}

void BikeEffects::start() {
    bike_ = object().getComponent<BikeControl>();
    engine::Renderer* r = context().renderer;
    // Nobody sees a headless run: it is left as it was before there were effects.
    if (!(r && r->hasGpu())) {
        setEnabled(false);
        return;
    }
    build();
}

void BikeEffects::build() {
    if (smoke) return;
    engine::Scene& s = scene();
    engine::SceneObject& me = object();
    // Each emitter has its own seed: what a window draws never moves the ride's random numbers.
    smoke = emitter(s, me, "tyresmoke",
                    {.emissionRate = 0,
                     .startColor = Color(0.86f, 0.86f, 0.84f, 0.55f),
                     .startSize = 0.35f,
                     .endSize = 1.6f,
                     .startSpeed = 0.9f,
                     .startLifetime = 1.0f,
                     .gravityScale = -0.05f,
                     .drag = 2.0f,
                     .coneAngle = 40,
                     .maxParticles = 160,
                     .seed = 0x5e0c1u});
    dust = emitter(s, me, "landingdust",
                   {.emissionRate = 0,
                    .startColor = Color(0.84f, 0.78f, 0.68f, 0.75f),
                    .startSize = 0.4f,
                    .endSize = 1.5f,
                    .startSpeed = 2.6f,
                    .startLifetime = 0.9f,
                    .gravityScale = 0.12f,
                    .drag = 3.0f,
                    .coneAngle = 75,
                    .maxParticles = 120,
                    .seed = 0xd057u});
    // Thrown back off the road behind the tail.
    sparks = emitter(s, me, "tailsparks",
                     {.emissionRate = 0,
                      .startColor = Color(1.0f, 0.82f, 0.35f, 1.0f),
                      .startSize = 0.06f,
                      .endSize = 0.02f,
                      .startSpeed = 4.5f,
                      .startLifetime = 0.35f,
                      .gravityScale = 1.0f,
                      .drag = 1.0f,
                      .coneAngle = 35,
                      .maxParticles = 120,
                      .seed = 0x5ba4u},
                     {-55, 0, 0});
    engine::Transform* tip = me.transform().findInDescendants("tuli");
    flame = emitter(s, tip ? tip->object() : me, "backfireflame",
                    {.emissionRate = 0,
                     .startColor = Color(1.0f, 0.62f, 0.18f, 0.95f),
                     .startSize = 0.16f,
                     .endSize = 0.42f,
                     .startSpeed = 3.8f,
                     .startLifetime = 0.2f,
                     .drag = 4.0f,
                     .coneAngle = 16,
                     .maxParticles = 64,
                     .seed = 0xf1a3u});
    exhaust_ = tip;

    skidMarks = std::make_shared<SkidMarks>();
    skidObject.reset(s.createObject("skidmarks"));
    auto* mr = skidObject->addComponent<engine::MeshRenderer>(skidMarks->mesh(), skidMarks->materials());
    mr->castShadows = false;
}

void BikeEffects::onComponentDestroy() {
    if (engine::SceneObject* o = skidObject.get()) scene().destroy(o);
    skidObject.reset(nullptr);
}

void BikeEffects::apply(const FxEmit& e, Vector3 ground, Vector3 velocity, float now) {
    lastEmit = e;
    if (e.smoke > 0 && smoke) {
        // Spread along the way the tyre went this step, so a fast slide leaves a cloud rather than
        // a row of puffs.
        Vector3 from = smoking_ ? lastSmoke_ : ground;
        int n = std::clamp(static_cast<int>((ground - from).magnitude() / 0.18f), e.smoke, 6);
        for (int k = 1; k <= n; ++k) {
            smoke->transform().setPosition(Vector3::lerp(from, ground, static_cast<float>(k) / n) +
                                           Vector3{0, 0.15f, 0});
            smoke->emit(1, velocity * 0.25f);
        }
    }
    smoking_ = e.smoke > 0;
    lastSmoke_ = ground;
    if (e.dust > 0 && dust) {
        dust->transform().setPosition(ground + Vector3{0, 0.05f, 0});
        // Thrown on with the bike at first, then the air holds it back: a cloud by the wheel.
        dust->emit(e.dust, velocity * 0.6f);
    }
    if (e.sparks > 0 && sparks) {
        sparks->transform().setPosition(ground + Vector3{0, 0.04f, 0});
        sparks->emit(e.sparks, velocity * 0.8f);
    }
    if (e.flame > 0 && flame) flame->emit(e.flame, velocity);
    if (skidMarks) {
        if (e.skid && marking_) skidMarks->lay(lastMark_, ground, now);
        marking_ = e.skid;
        lastMark_ = ground;
    }
}

void BikeEffects::fixedUpdate() {
    if (!bike_) return;
    const BikeControl& b = *bike_;
    FxCause c;
    c.speed = b.drive().speed;
    c.drifting = b.drive().suttaa == 1;
    c.burnout = b.drive().brake && b.drive().accel > 0;
    c.tailScrape = b.stunts().tailsoi == 1;
    c.backfire = b.stunts().paukkui == 1 && lastBackfire_ == 0;
    lastBackfire_ = b.stunts().paukkui;

    Vector3 ground = b.transform().position();
    bool onGround = false;
    for (const WheelComponent& w : b.body().wheels) {
        if (!w.collider) continue;
        engine::WheelHit hit;
        if (!w.collider->getGroundHit(hit)) {
            if (w.drive) ground = w.collider->transform().position() - Vector3{0, w.collider->radius, 0};
            continue;
        }
        onGround = true;
        if (hit.collider && hit.collider->object().tag != "Street") c.offRoad = true;
        if (!w.drive) continue;
        c.rearOnGround = true;
        c.rearSlide = BikeNoises::slideAmount(hit.sidewaysSlip, hit.forwardSlip, false, c.speed);
        ground = hit.point;
    }
    // Off the bike nothing of it smokes or sparks any more; what is in the air lives out its life.
    if (b.live.ready != 1) c = FxCause{.speed = c.speed};

    const Vector3 velocity = b.body().myRigidbody ? b.body().myRigidbody->velocity() : Vector3{};
    const float down = -velocity.y;
    if (!onGround) {
        ++airSteps_;
        fallSpeed_ = std::max(0.0f, down);
    } else {
        if (airSteps_ >= kAirSteps) c.landing = BikeNoises::landingStrength(fallSpeed_);
        airSteps_ = 0;
        fallSpeed_ = 0;
    }
    apply(decide(c), ground, velocity, static_cast<float>(time().time()));
}

void BikeEffects::update() {
    if (!skidMarks) return;
    // Every upload of the strip costs the renderer a buffer: new pieces go up a few times a
    // second, in runs, rather than every frame of a slide.
    const float now = static_cast<float>(time().time());
    if (now - lastRefresh_ < kRefreshEvery && now >= lastRefresh_) return;
    lastRefresh_ = now;
    skidMarks->refresh(now);
}

} // namespace game
