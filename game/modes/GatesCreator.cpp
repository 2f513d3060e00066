/*
 * Polls each frame until the distance, the road and the counter allow the gate, then places it
 * once.
 */
#include "game/modes/GatesCreator.hpp"

#include "engine/scene/Scene.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/distanceCounter.hpp"
#include "game/world/roadGenerate.hpp"

namespace game {

using namespace engine;

void gatesCreator::update() {
    if (placed) return;
    auto* counter = behaviourOn<distanceCounter>(scene(), "gameScenario");
    auto* road = behaviourOn<roadGenerate>(scene(), "roadGenerator");
    // The limit itself is not enough: at exactly 800 it still waits.
    if (!counter || !road || counter->passedDistance <= placeAt) return;
    placed = 1;
    scene().instantiate(finishGates, road->lastRoadTilePosition, Quaternion::euler(road->lastRoadTileEndRotation));
}

} // namespace game
