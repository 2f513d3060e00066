#include "game/modes/GatesScript.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/ModeEnd.hpp"
#include "game/modes/endlessghostlaskuri.hpp"

namespace game {

using namespace engine;

void gatesScript::onTriggerEnter(Collider& other) {
    if (passed || !isBike(other)) return;
    passed = 1;
    if (auto* ghost = behaviourOn<endlessghostlaskuri>(scene(), "gameScenario")) ghost->startrace2();
    // The timed run is over: the bike rolls to a stop under its end window.
    if (auto* b = behaviourOn<BikeControl>(scene(), "mopo")) {
        b->input.accelFwd = 0;
        b->input.accelBack = -1;
    }
    if (auto* end = behaviourOn<ModeEnd>(scene(), "modeend")) end->finish();
}

} // namespace game
