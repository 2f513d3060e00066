#pragma once
// Where the daily event goes in the main ride: it is placed only in the ride the garage's daily
// event button starts ("maa" 0 with "dailyevent" 1), and the flag is taken down at once so that
// a later free ride in the city is a free ride again.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class DailyEventSpot : public engine::Behaviour {
public:
    std::string eventTemplate; // the event with its four variants as children 0 to 3

    void start() override;
};

} // namespace game
