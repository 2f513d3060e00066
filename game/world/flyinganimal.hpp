#pragma once
// Animals that fly off when the bike hits them: created (in place of the standing animal) with
// this behaviour, they are kicked up and spun at once, fall from a fifth of a second on, and go
// after 200 physics steps. The cat flies hard, the pig less.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class kissarigidbody : public engine::Behaviour {
public:
    int mytime = 0;

    void start() override;
    void fixedUpdate() override;

protected:
    virtual float push() const { return 1; }
    virtual float spin() const { return 10000; }

private:
    engine::Routine fly();
};

class possurigidbody : public kissarigidbody {
protected:
    float push() const override { return 0.1f; }
    float spin() const override { return 10; }
};

} // namespace game
