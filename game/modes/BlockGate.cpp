#include "game/modes/BlockGate.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/modes/BikeLookup.hpp"
#include "game/modes/challenge.hpp"
#include "game/modes/challengecube.hpp"

namespace game {

using namespace engine;

void BlockGate::onTriggerEnter(Collider& other) {
    if (passed_ || !isBike(other)) return;
    passed_ = true;
    if (auto* c = behaviourOn<challenge>(scene(), "challenge")) c->teepalikka();
    // The block behind the bike goes 90 seconds on, so a long ride does not keep them all.
    if (Transform* block = transform().parent())
        if (auto* cube = block->object().getComponent<challengecube>()) cube->destroynow = 1;
}

} // namespace game
