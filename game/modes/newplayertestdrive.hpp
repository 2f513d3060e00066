#pragma once
// The garage's test-drive button: a ride on bike 14 with the trick training ("maa" 3000).
#include "engine/scene/Component.hpp"

namespace engine {
class UiImage;
}

namespace game {

class newplayertestdrive : public engine::Behaviour {
public:
    void starttestdrive();
    const engine::MessageTable* messages() const override;
};

} // namespace game
