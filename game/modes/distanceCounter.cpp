/*
 * Adds up the bike's movement from frame to frame and shows the total in whole units. Counting
 * waits for `findRider`, which looks the bike up a second after the start. The caption first shows
 * the stored record and later the distance; a new record is written only when "tarkastaenkka"
 * arrives.
 */
#include "game/modes/distanceCounter.hpp"

#include <cmath>
#include <string>

#include "engine/core/Format.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/modes/ModeTexts.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

void distanceCounter::start() {
    record = prefs().getFloat("endlessrecord2a");
    record2paikka.reset(scene().find("record2"));
    modes::setText(record2paikka.get(), "Distance record: " + floatText(record) + "m");
    startRoutine(findRider());
}

Routine distanceCounter::findRider() {
    co_await WaitSeconds{1.0f};
    rider.reset(world::findMopo(scene()));
    // The first step is measured from here; from the default position the bike's whole offset
    // would count as distance.
    if (SceneObject* r = rider.get()) previousPosition = r->transform().position();
    ready = 1;
}

void distanceCounter::update() {
    SceneObject* r = ready == 1 ? rider.get() : nullptr;
    if (!r) return;
    if (auto* body = r->getComponent<RigidBody>()) {
        // Rounded to a tenth before the cast cuts the fraction: a velocity of 9.99 gives 29.97,
        // then 30.0, so 30 and not 29.
        const float kmh = std::round(body->velocity().magnitude() * 3 * 10) / 10;
        riderSpeed = static_cast<int>(kmh);
    }
    const Vector3 at = r->transform().position();
    // This is the length of the path in all three axes, so riding back adds to it as well.
    cumulatedDistance += Vector3::distance(at, previousPosition);
    previousPosition = at;
    // Cut from the running sum, which keeps its fraction; cutting each frame's step instead would
    // lose the short ones entirely.
    passedDistance = static_cast<int>(cumulatedDistance);
    // Written only when the figure changes: the caption costs nothing on the frames between.
    if (passedDistance > 10 && passedDistance != shown_) {
        shown_ = passedDistance;
        modes::setText(record2paikka.get(), "Distance " + std::to_string(passedDistance) + "m");
    }
}

void distanceCounter::tarkastaenkka() {
    // Whole units are compared, so 120.9 against a record of 120 writes nothing, and a repeated
    // call changes nothing.
    if (record < static_cast<float>(passedDistance)) {
        record = static_cast<float>(passedDistance);
        prefs().setFloat("endlessrecord2a", record);
    }
}

const MessageTable* distanceCounter::messages() const {
    static const MessageTable table =
        Messages<distanceCounter>().on("tarkastaenkka", &distanceCounter::tarkastaenkka).table;
    return &table;
}

} // namespace game
