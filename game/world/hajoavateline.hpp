#pragma once
// Things that break when hit. A rack (`hajoavateline`) counts 40 physics steps after its
// `kaantyy`, then comes apart: four parts fly loose, the frame falls, and either two more parts
// fly (an oil rack, "oilteline" in its name) or wooden debris bursts out with its sound. Each
// loose part removes itself later. A crane (`nosturi`) drops its load once.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class hajoavateline : public engine::Behaviour {
public:
    int liikkunut = 0;
    float mytimer = 0;
    int laskee = 0;
    std::string brokenwood; // template path of the debris

    void fixedUpdate() override;
    void kaantyy();
    void kaantyy2();

    const engine::MessageTable* messages() const override;
};

class nosturi : public engine::Behaviour {
public:
    int liikkunut = 0;
    float mytimer = 0;
    int laskee = 0;
    std::string brokenwood;

    void kaantyy();

    const engine::MessageTable* messages() const override;
};

// A loose part: a rigid body of its own, a push, and a clean-up counter started at `mytime`.
void breakLoose(engine::SceneObject& part, float push, float mytime);

} // namespace game
