#pragma once
// Animals that fly off when the bike hits them: created (in place of the standing animal) with
// this behaviour, they are kicked up and spun at once, fall from a fifth of a second on, and go
// after 200 physics steps. The cat flies hard, the pig less.
#include "engine/scene/Component.hpp"
#include "game/world/TemplatePool.hpp"

namespace game {

class kissarigidbody : public engine::Behaviour, public Reusable {
public:
    int mytime = 0;

    void start() override;
    void fixedUpdate() override;
    void reuse() override;

protected:
    virtual float push() const { return 1; }
    virtual float spin() const { return 10000; }

private:
    void fly();
    // Physics steps until gravity takes it: 0.2 s of game time, counted so that a copy taken
    // again costs nothing.
    int fallIn_ = -1;
};

class possurigidbody : public kissarigidbody {
protected:
    float push() const override { return 0.1f; }
    float spin() const override { return 10; }
};

} // namespace game
