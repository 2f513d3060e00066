#pragma once
// Three pictures shown in turn, one second each and the last for two.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class tutpicanim : public engine::Behaviour {
public:
    engine::UiImage* kuva1 = nullptr;
    engine::UiImage* kuva2 = nullptr;
    engine::UiImage* kuva3 = nullptr;
    int timeriaa = 0;
    void fixedUpdate() override;
    const engine::MessageTable* messages() const override;
};

} // namespace game
