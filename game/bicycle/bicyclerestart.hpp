#pragma once
// The bicycle game-over menu: ride the same scene again, or back to the garage.
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class bicyclerestart : public engine::Behaviour {
public:
    void ajauudestaan();
    void tallille();
    bool shown() const;
    const engine::MessageTable* messages() const override;
};

} // namespace game
