#pragma once
// One of the ten hidden items: found once for ever, counted in the store.
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class hiddenitem : public engine::Behaviour {
public:
    int itemnumber = 1;
    int isfound = 0; // not used
    int howmanyfound = 0;
    float distance = 0;
    int pyorii = 0;
    engine::Ref<engine::SceneObject> mopo;
    std::string coinprefab = "coinprefab";

    void start() override;
    void fixedUpdate() override;
    void koskee();
    void checkifgo();
    const engine::MessageTable* messages() const override;

    static std::string foundKey(int item) { return "hiddenfound" + std::to_string(item); }

private:
    engine::Routine lookForBike();
    bool collected_ = false;
};

} // namespace game
