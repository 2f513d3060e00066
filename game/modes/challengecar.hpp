#pragma once
// Challenge cars: they drive straight down the road as moving obstacles, wait a second after
// a knock, and remove themselves once the bike is 10 past them along Z. `challengecar2` drives
// one speed and spins its wheels even while it waits.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class challengecar : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> mopo;
    float distancetomopo = 0;
    float startspeed = 8;
    float maxspeed = 14;
    int color = 1;
    int keulii = 0;
    engine::SceneObject* eturengas = nullptr;
    float keuliilaskuri = 0;
    int maa = 0;
    int ready = 0;
    int sent = 0;
    int mopo1 = 0;
    int kaista = 0;
    int tormas = 0;
    float minus = 0;

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void Updateposition();

    const engine::MessageTable* messages() const override;

    // Distance along its own right axis per physics step: negative is its forward.
    static float laneStep(int kaista);

protected:
    engine::Routine findparts();
    void spinWheels();
    virtual bool second() const { return false; }
};

// The slower car: one speed, wheels always turning, no stop on a knock.
class challengecar2 : public challengecar {
public:
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision&) override {}

protected:
    bool second() const override { return true; }
};

} // namespace game
