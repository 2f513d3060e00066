#pragma once
// A floating text (or any short-lived object) that removes itself after a number of physics
// steps. Callers start `mytime` below 0 to make it last longer.
#include "engine/scene/Component.hpp"
#include "game/world/TemplatePool.hpp"

namespace game {

// A pooled copy (see TemplatePool) counts its steps again from 0 each time it is taken.
class coinprefab : public engine::Behaviour, public Reusable {
public:
    float mytime = 0;
    float maxtime = 50;

    void fixedUpdate() override;
    void reuse() override { mytime = 0; }
};

} // namespace game
