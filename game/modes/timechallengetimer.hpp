#pragma once
// A whole-second countdown shown in "timeattacktext" that crashes the rider at zero.
#include "engine/scene/Component.hpp"

namespace game {

class timechallengetimer : public engine::Behaviour {
public:
    int timer = 20;
    engine::Ref<engine::SceneObject> timetext;

    void start() override;
    void clock();

    const engine::MessageTable* messages() const override;
};

} // namespace game
