/*
 * Rides the bicycle by holding and releasing keys once per fixed step, judged from the bicycle's
 * own speed, heading and wheelie angle. A step finds the bicycle if needed, updates the report's
 * figures, steers, and then lets the chosen plan set the pedalling keys. Keys stay down between
 * steps until they are set again, so each path that ends the ride goes through release().
 */
#include "apps/wheelie/BicyclePilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/bicycle/bicycle_code.hpp"
#include "game/bicycle/pedalControls.hpp"

namespace wheelie {

using namespace engine;

bool bicyclePlanFromName(const std::string& name, BicyclePlan& out) {
    if (name == "pedal") out = BicyclePlan::Pedal;
    else if (name == "bikewheelie") out = BicyclePlan::BikeWheelie;
    else return false;
    return true;
}

void BicyclePilot::release() {
    Input& in = input();
    for (Key k : {Key::W, Key::LeftShift, Key::Q, Key::Left, Key::Right}) in.setKey(k, false);
}

void BicyclePilot::fixedUpdate() {
    game::bicycle_code* b = bike_.get();
    if (!b) {
        // An empty reference means two things: before the first find the bicycle is not there yet
        // and the pilot waits, but afterwards it is gone and the ride is over.
        if (seen_) {
            // The game over took the bicycle away.
            crashed = true;
            release();
            return;
        }
        if (SceneObject* o = scene().find("mopo")) bike_.reset(o->getComponent<game::bicycle_code>());
        b = bike_.get();
        if (!b) return;
        seen_ = true;
        // Starts the distance from where the bicycle stands; otherwise the first step would add
        // its distance from the origin.
        last_ = b->transform().position();
    }
    // Once set it stays set. The record and stunt count are copied before the early return below,
    // so they still follow the bicycle after a crash.
    crashed = crashed || b->crashed || b->rideOver;
    wheelieRecord = b->myrecord;
    if (b->linkToStunt) stunts = b->linkToStunt->pushCount;
    if (crashed) {
        release();
        return;
    }
    const Vector3 at = b->transform().position();
    distance += Vector3::distance(at, last_);
    last_ = at;
    maxSpeed = std::max(maxSpeed, b->bikeSpeed);
    maxWheelie = std::max(maxWheelie, b->Wheelie);
    steerToPath(*b);
    Input& in = input();
    switch (plan) {
    case BicyclePlan::Pedal:
        in.setKey(Key::W, true);
        in.setKey(Key::LeftShift, true);
        break;
    case BicyclePlan::BikeWheelie: wheelie(*b); break;
    }
}

// Heads back to the middle of the path (x = 0, along +Z) with the arrow keys.
void BicyclePilot::steerToPath(game::bicycle_code& b) {
    const Vector3 at = b.transform().position();
    const float yaw = math::deltaAngle(0, b.transform().eulerAngles().y);
    // Four degrees of heading for each metre off the middle, up to 15: at x = 2 it wants -8, at x
    // = 10 it wants -15 rather than -40. Within 2 degrees of that neither arrow is held, which
    // avoids twitching from side to side.
    const float wanted = math::clamp(-at.x * 4, -15.0f, 15.0f);
    const float error = wanted - yaw;
    Input& in = input();
    in.setKey(Key::Right, error > 2);
    in.setKey(Key::Left, error < -2);
}

void BicyclePilot::wheelie(game::bicycle_code& b) {
    Input& in = input();
    in.setKey(Key::LeftShift, false);
    // Up to speed first; then eight seconds up, two down, so each wheelie lands and pays.
    if (b.bikeSpeed < 18 && b.Wheelie < 1) {
        in.setKey(Key::W, true);
        in.setKey(Key::Q, false);
        phase_ = 0;
        return;
    }
    ++phase_;
    // Steps below 400 hold the wheelie and those from 400 to 500 let it land, with W down to keep
    // the speed. Dropping below 18 with the wheel on the ground starts the cycle again after a new
    // run-up.
    if (phase_ > 500) phase_ = 0;
    const bool holding = phase_ < 400;
    in.setKey(Key::Q, holding);
    if (!holding) {
        in.setKey(Key::W, true);
        return;
    }
    // Pedalling lifts the front, easing off lets it sink: between 30 and 45 degrees.
    if (b.Wheelie > 45) up_ = false;
    // Between 30 and 45 up_ keeps its last value, so the front swings between the two limits
    // instead of switching W at a single angle.
    if (b.Wheelie < 30) up_ = true;
    in.setKey(Key::W, up_);
}

} // namespace wheelie
