#pragma once
#include "engine/scene/Component.hpp"

namespace game {

// A hostile car: it hunts the bike down its line on the agent. Catching the bike knocks the
// rider off; hitting anything else or being left far behind wrecks it, and survival sends more.
class HunterCar : public engine::Behaviour {
public:
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;

private:
    void wreck();
    bool wrecked_ = false;
    int age_ = 0;
};

} // namespace game
