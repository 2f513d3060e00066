#pragma once
// One variant of the daily event: what has to be done in the 30 seconds. It watches the bike
// and tells the event (its parent's dailyevent) once the task is done.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class BikeControl;

class dailytask : public engine::Behaviour {
public:
    enum class Kind { Distance, Wheelie, Speed, Flag } kind = Kind::Distance;
    float target = 250;                // metres, metres of one wheelie, km/h, or the flag's reach
    engine::Transform* flag = nullptr; // the marker of a flag task
    float progress = 0;
    std::string text; // shown in "dailytasktext" while it runs

    void start() override;

    void fixedUpdate() override;

private:
    engine::Ref<BikeControl> bike_;
    bool started_ = false;
    float startX_ = 0;
};

} // namespace game
