#pragma once
// The daily event: one of four 30-second tasks, drawn at random among those the chosen bike can
// meet; when the time runs out the rider falls. The task's own check calls done() when it is
// met, which pays the reward. Either way the ride ends on the event's own end screen.
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
class Text;
}

namespace game {

class BikeControl;
class DailyTask;

class dailyevent : public engine::Behaviour {
public:
    float mytime = 30;
    engine::Text* timetext = nullptr;
    int random = 0;
    bool done = false; // the event is over, one way or the other
    int reward = 500;  // coins for a task done in time (set on the object)

    // -- how it ended, for the end screen and the report ------------------------------------------
    bool succeeded = false;
    int paid = 0;
    float secondsTaken = 0;

    void start() override;
    void fixedUpdate() override;
    void kill();
    // The drawn task is met: the reward is paid and the end screen says so.
    void taskDone();
    const engine::MessageTable* messages() const override;

    DailyTask* task() const;
    static const char* titleFor(bool succeeded);
    std::string figures(const char* how) const;

private:
    void fail(const char* how);
    engine::Ref<BikeControl> bike_;
};

} // namespace game
