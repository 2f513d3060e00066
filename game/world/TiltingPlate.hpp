#pragma once
// Tilts 1 degree a physics step about its own X until it stands at `loppukulma`.
#include "engine/scene/Component.hpp"

namespace game {

class ridiglaatta : public engine::Behaviour {
public:
    int liikkunut = 0;
    int liikkuu = 0;
    float loppukulma = 10;

    void fixedUpdate() override;
    void kaantyy();
    const engine::MessageTable* messages() const override;
};

} // namespace game
