#pragma once
// The real bicycle scene with the real bicycle, ridden through the keys a desktop player uses.
#include <string>

#include "content/bicycle/Bicycle.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/bicycle/controlHub.hpp"
#include "game/bicycle/keyboardControls.hpp"
#include "game/bicycle/pedalControls.hpp"
#include "tests/content/RideRig.hpp"

namespace bicycletest {

using namespace engine;

struct BicycleRide : ridetest::RideRig {
    explicit BicycleRide(int scene = content::kBicycleScene, bool load = true) {
        if (load) this->load(scene);
    }
    void load(int scene) {
        rt.scenes().loadNow(scene);
        seconds(0.5f); // the spawner, the hub and the camera find each other
    }

    SceneObject* bikeObject() { return rt.scene().find("mopo"); }
    game::bicycle_code& bike() { return *bikeObject()->getComponent<game::bicycle_code>(); }
    RigidBody& body() { return *bikeObject()->getComponent<RigidBody>(); }
    game::controlHub& hub() { return *rt.scene().find("gameScenario")->getComponent<game::controlHub>(); }
    game::pedalControls& pedals() { return *rt.scene().find("bicycle_pedals")->getComponent<game::pedalControls>(); }
    Vector3 menuAt() { return rt.scene().find("menu")->transform().localPosition(); }
    bool over() { return rt.time().timeScale == 0 && menuAt().x == 0; }
    // Puts the bicycle at a point on the path, heading along it, at rest.
    void place(Vector3 at) {
        body().setPosition(at);
        body().setRotation(Quaternion::identity());
        body().setVelocity({});
        body().setAngularVelocity({});
    }
    // Pedals hard with W and Shift until the bicycle runs at `kmh`, at most `limit` seconds.
    bool speedUp(float kmh, float limit = 10) {
        hold(Key::W);
        hold(Key::LeftShift);
        return until([&] { return bike().bikeSpeed >= kmh; }, limit) >= 0;
    }
};

} // namespace bicycletest
