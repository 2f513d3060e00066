#pragma once
// The endless scene's own small behaviours: the finish gate that the distance counter places and
// that ends the timed run, and the watch that checks the distance record when the rider falls.
#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}
namespace game {
class BikeControl;
class distanceCounter;
} // namespace game

namespace content::endless {

// On "gameScenario": once the counted distance passes `placeAt`, the finish gate is put once at
// the end of the road as it stands (it is then a little ahead of the rider).
class gatesCreator : public engine::Behaviour {
public:
    const char* finishGates = "endless/finishgate";
    int placeAt = 800;
    int placed = 0;
    void update() override;
};

// The gate: the bike passing it finishes the run for the ghost.
class gatesScript : public engine::Behaviour {
public:
    int passed = 0;
    void onTriggerEnter(engine::Collider& other) override;
};

// The distance record is checked the moment the rider goes down, and when the ride ends without
// a fall (the scene closes).
class endlesswatch : public engine::Behaviour {
public:
    int checked = 0;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void check();

private:
    engine::Ref<game::distanceCounter> counter_;
    engine::Ref<game::BikeControl> bike_;
};

} // namespace content::endless
