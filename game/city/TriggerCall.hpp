#pragma once
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

// When the bike enters this trigger, `operation` is sent by name to `target` (once, unless
// `repeat`); a missing target leaves it without effect.
class TriggerCall : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;
    std::string operation;
    bool repeat = false;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool done_ = false;
};

} // namespace game
