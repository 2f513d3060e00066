#pragma once
// The daily event: one of four 30-second tasks drawn at random; when the time runs out the
// rider falls. The task's own check calls kill() when it is done.
#include "engine/scene/Component.hpp"

namespace engine {
class Text;
}

namespace game {

class dailyevent : public engine::Behaviour {
public:
    float mytime = 30;
    engine::Text* timetext = nullptr;
    int random = 0;
    bool done = false; // kill() ended it

    void start() override;
    void fixedUpdate() override;
    void kill();
    const engine::MessageTable* messages() const override;
};

} // namespace game
