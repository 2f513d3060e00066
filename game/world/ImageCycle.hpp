#pragma once
// An image that steps through four pictures on a timer.
#include <memory>

#include "engine/scene/Component.hpp"

namespace engine {
struct Image;
}

namespace game {

class imagechange : public engine::Behaviour {
public:
    std::shared_ptr<engine::Image> kuva1, kuva2, kuva3, kuva4;
    float mytime = 0;
    int laskurr = 10;
    void fixedUpdate() override;
};

} // namespace game
