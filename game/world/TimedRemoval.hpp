#pragma once
// A pooled copy that goes back to its pool after 200 physics steps.
#include "engine/scene/Component.hpp"
#include "game/world/TemplatePool.hpp"

namespace game {

class poistaja : public engine::Behaviour, public Reusable {
public:
    int mytime = 0;
    void fixedUpdate() override;
    void reuse() override { mytime = 0; }
};

} // namespace game
