/*
 * Drives a car round a ring of scene markers. `start` fills `kohteet` for the route in `autoluku`
 * and aims at entry `monesko`; `update` moves on to the next entry when the car comes near, and
 * `aim` passes its position to the agent. A repeated `checkifgo` measures the distance to the bike
 * and removes the car when it is too far off.
 */
#include "game/world/normalcar.hpp"

#include <string>

#include "engine/physics/SteeringAgent.hpp"
#include "game/world/findmopo.hpp"

namespace game {

using namespace engine;

void normalcar::fill(const char* prefix, int count) {
    // The list only grows: a route of 17 leaves entries 17 to 24 as they were, and `lastIndex()`
    // keeps cars of routes b and c from reaching them.
    if (static_cast<int>(kohteet.size()) < count) kohteet.resize(count, nullptr);
    for (int i = 0; i < count; ++i) {
        // Marker names count from 1 and the list from 0, so "carpointa1" is entry 0. A marker not
        // found leaves a null entry.
        SceneObject* o = scene().find(std::string(prefix) + std::to_string(i + 1));
        kohteet[i] = o ? &o->transform() : nullptr;
    }
}

void normalcar::aim() {
    // A null target stops `update` from advancing, and the agent is given no new destination.
    kohde = monesko >= 0 && monesko < static_cast<int>(kohteet.size()) ? kohteet[monesko] : nullptr;
    if (agent && kohde) agent->setDestination(kohde->position());
}

void normalcar::start() {
    agent = object().getComponent<SteeringAgent>();
    if (autoluku == 0) fill("carpointa", 25);
    else if (autoluku == 2) fill("carpointb", 17);
    else fill("carpointc", 17);
    // Kept before the first advance, because `restart` goes back to this index and position.
    alkumonesko = monesko;
    alkupaikka = transform().position();
    startRoutine(findparts());
    if (agent) agent->warp(alkupaikka);
    repeatEvery("checkifgo", 2.0f, 3.0f);
    aim();
}

Routine normalcar::findparts() {
    co_await WaitSeconds{1.0f};
    mopo.reset(world::findMopo(scene()));
    ready2 = 1;
}

void normalcar::update() {
    if (ready2 != 1 || !kohde) return;
    distance2 = Vector3::distance(transform().position(), kohde->position());
    if (distance2 < 3) {
        // On route a, 23 leads to 24 and 24 back to 0; on b and c the wrap comes after 16.
        monesko = monesko >= lastIndex() ? 0 : monesko + 1;
        aim();
    }
}

void normalcar::fixedUpdate() {
    if (ready2 == 1) world::spinChildren(&transform(), 1, 4, {0, 0, -5});
}

void normalcar::checkifgo() {
    if (ready2 != 1) return;
    // Without a bike, `distance` keeps its last value and a new search starts, which ends a second
    // later.
    if (SceneObject* player = mopo.get())
        distance = Vector3::distance(transform().position(), player->transform().position());
    else startRoutine(findparts());
    if (distance > 550) scene().destroy(&object());
}

void normalcar::restart() {
    if (agent) agent->setDestination(alkupaikka);
    monesko = alkumonesko;
    kohde = monesko >= 0 && monesko < static_cast<int>(kohteet.size()) ? kohteet[monesko] : nullptr;
}

// Swaps the markers only; `kohde` stays the current target until the next `aim`.
void normalcar::teekaks() { fill("carpointb", 17); }

void normalcar::teekaks2() { fill("carpointc", 17); }

const MessageTable* normalcar::messages() const {
    static const MessageTable table = Messages<normalcar>()
                                          .on("checkifgo", &normalcar::checkifgo)
                                          .on("restart", &normalcar::restart)
                                          .on("teekaks", &normalcar::teekaks)
                                          .on("teekaks2", &normalcar::teekaks2)
                                          .table;
    return &table;
}

} // namespace game
