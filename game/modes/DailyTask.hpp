#pragma once
// One variant of the daily event: what has to be done in the 30 seconds. It watches the bike
// and tells the event (its parent's dailyevent) once the task is done.
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
class Store;
}

namespace game {

class BikeControl;

class DailyTask : public engine::Behaviour {
public:
    enum class Kind { Distance, Wheelie, Speed, Flag } kind = Kind::Distance;
    float target = 250;                // metres, metres of one wheelie, km/h, or the flag's reach
    engine::Transform* flag = nullptr; // the marker of a flag task
    float progress = 0;
    std::string text; // shown in "dailytasktext" while it runs
    std::string goal; // the task in a few words, for the end screen ("reach 90 km/h")

    // Whether the chosen bike can meet it at all: a speed task asks for no more than the bike's
    // top speed, its "arvospeed" (the ride's forward limit). A store without it cannot say.
    bool reachableBy(engine::Store& p) const;
    // How far the ride got, in the task's own unit ("180 of 250 m").
    std::string progressText() const;

    void start() override;

    void fixedUpdate() override;

private:
    engine::Ref<BikeControl> bike_;
    bool started_ = false;
    float startX_ = 0;
};

} // namespace game
