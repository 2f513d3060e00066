#pragma once
// Creates the chosen vehicle at "spawnplace" and names it "mopo"; on the very first start it
// greets the player with two hints.
#include <string>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class spawnaaja : public engine::Behaviour {
public:
    std::vector<engine::SceneObject*> pyorat; // not used
    int maa = 0;
    int mopo = 0;
    // Asset paths: prefix + number; the vehicle taken when the chosen number has none (the
    // garage's motorbike numbers mean nothing to the bicycle scenes); -1 creates nothing then.
    std::string prefix = "mopo";
    int fallback = 0;
    // Only this number is created (-1: any). The main ride scene creates its motorbikes itself
    // and leaves only the test-drive bike to this spawner.
    int only = -1;
    float yaw = 0;       // degrees about up; the main ride's track runs along +X
    bool welcome = true; // the first-start hints
    std::string coinprefab = "coinprefab";
    // The hints: their own text template (the coin text's when empty), where on the canvas they
    // sit, where their step counter starts, and the wait before the second.
    std::string hintprefab;
    engine::Vector3 hintAt{0, 0, 0};
    float hintLife = -200;
    float hintGap = 5;

    void start() override;
    void spawnaamopo();
    void maalaapyora() {}
    void restartrata() {}
    const engine::MessageTable* messages() const override;

private:
    engine::Routine secondHint();
};

} // namespace game
