/*
 * Runs the record check once, from a crash or from destruction, whichever comes first.
 */
#include "game/modes/EndlessWatch.hpp"

#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/distanceCounter.hpp"

namespace game {

using namespace engine;

void EndlessWatch::start() { counter_.reset(behaviourOn<distanceCounter>(scene(), "gameScenario")); }

void EndlessWatch::fixedUpdate() {
    if (checked) return;
    if (!bike_) bike_.reset(behaviourOn<BikeControl>(scene(), "mopo"));
    if (BikeControl* b = bike_.get(); b && b->live.crash) check();
}

void EndlessWatch::onDestroy() { check(); }

void EndlessWatch::check() {
    if (checked) return;
    // Set before the call, so the onDestroy that follows a crash does not check a second time.
    checked = 1;
    if (distanceCounter* c = counter_.get()) c->tarkastaenkka();
}

} // namespace game
