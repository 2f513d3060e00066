/*
 * Each behaviour here finds its partners by object name: the counter and the ghost on
 * "gameScenario", the road on "roadGenerator", the bike on "mopo". A missing partner skips that
 * step instead of failing. Each acts once, behind an int flag set before the work starts.
 */
#include "content/endless/EndlessParts.hpp"

#include "content/modes/ModeEnd.hpp"
#include "content/modes/ModeParts.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/distanceCounter.hpp"
#include "game/modes/endlessghostlaskuri.hpp"
#include "game/world/roadGenerate.hpp"

namespace content::endless {

using namespace engine;

namespace {

template <class T>
T* behaviourOn(Scene& s, const char* name) {
    SceneObject* o = s.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

} // namespace

void gatesCreator::update() {
    if (placed) return;
    auto* counter = behaviourOn<game::distanceCounter>(scene(), "gameScenario");
    auto* road = behaviourOn<game::roadGenerate>(scene(), "roadGenerator");
    // The test is strict: with placeAt 800, a distance of exactly 800 still waits. While the
    // counter or the road is missing, the next update tries again.
    if (!counter || !road || counter->passedDistance <= placeAt) return;
    placed = 1;
    scene().instantiate(finishGates, road->lastRoadTilePosition, Quaternion::euler(road->lastRoadTileEndRotation));
}

void gatesScript::onTriggerEnter(Collider& other) {
    if (passed || !modes::isBike(other)) return;
    passed = 1;
    if (auto* ghost = behaviourOn<game::endlessghostlaskuri>(scene(), "gameScenario")) ghost->startrace2();
    // The timed run is over: the bike rolls to a stop under its end window.
    if (auto* b = behaviourOn<game::BikeControl>(scene(), "mopo")) {
        b->input.accelFwd = 0;
        b->input.accelBack = -1;
    }
    if (auto* end = behaviourOn<modes::modeend>(scene(), "modeend")) end->finish();
}

void endlesswatch::start() { counter_.reset(behaviourOn<game::distanceCounter>(scene(), "gameScenario")); }

void endlesswatch::fixedUpdate() {
    if (checked) return;
    // Looked up until found, so a bike that appears after start() is watched too.
    if (!bike_) bike_.reset(behaviourOn<game::BikeControl>(scene(), "mopo"));
    if (game::BikeControl* b = bike_.get(); b && b->live.crash) check();
}

void endlesswatch::onDestroy() { check(); }

// Reached from a crash and from the scene's close; the flag makes the second call do nothing.
void endlesswatch::check() {
    if (checked) return;
    checked = 1;
    if (game::distanceCounter* c = counter_.get()) c->tarkastaenkka();
}

} // namespace content::endless
