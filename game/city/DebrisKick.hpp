#pragma once
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "game/world/TemplatePool.hpp"

namespace game {

// A push along `force` when the object comes into the ride, and again each time its pooled copy
// is taken: the debris flying apart.
class DebrisKick : public engine::Behaviour, public Reusable {
public:
    engine::Vector3 force;
    void start() override;
    void reuse() override;

private:
    void push();
};

} // namespace game
