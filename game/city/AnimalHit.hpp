#pragma once
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// How far the flying animal is turned about the view axis, so that its push sends it forward and up.
inline constexpr float kFlyingAnimalTurn = 67.5f;

// A standing animal: hit by the bike, it gives way to its flying self (`flying`, a template
// with the flying-animal behaviour) and cries out (`sound`, an operation of "sound1").
class AnimalHit : public engine::Behaviour {
public:
    std::string flying;
    std::string sound;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
