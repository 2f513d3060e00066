#pragma once
// The passenger riding along on the two-dimensional bike: the first thing he touches knocks him
// off. The record sound plays, the joints that held him on "mopo" go, he falls heavy with the
// ground ("Bottom", else "Bottom2") as his parent, and is gone 100 physics steps later.
#include "engine/physics/Physics2D.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class kyytilainen : public engine::Behaviour, public engine::ContactHandler2D {
public:
    int kerran = 0;
    float mytime = 0;

    void onCollisionEnter2D(const engine::Collision2D& c) override;
    void fixedUpdate() override;
};

} // namespace game
