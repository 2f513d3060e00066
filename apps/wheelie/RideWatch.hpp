#pragma once
// Watches a ride for the report, whoever rides it (a player or a plan): top speed, the wheelie
// and endo extremes, the ground covered, the coins it paid, and how it ended.
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace game {
class BikeControl;
}

namespace engine {
class Scene;
}

namespace wheelie {

// The ridden vehicle as a ride ends: its speed in km/h, the body's pitch (nose up positive) and
// roll in degrees away from upright along its track, and the bike resets of the ride. Zeros
// when the scene has no "mopo".
struct RideEnd {
    float speed = 0, pitch = 0, roll = 0;
    int resets = 0;
};
RideEnd rideEnd(engine::Scene& s);

// What the watch has seen, kept apart from it: the report is written after the scene the watch
// lived in may have given way to another (the next level, the garage).
struct RideFigures {
    float maxSpeed = 0;
    float maxWheelie = 0;
    float minEndo = 0;
    float distance = 0;   // metres along the road from where the bike stood at the start
    int coinsAtStart = 0; // the balance before the ride
    bool crashed = false; // the rider fell before the ride was won
    bool won = false;     // the level-end event came

    // A fall or a win: what a run that stops with the ride waits for.
    bool over() const { return crashed || won; }
};

class RideWatch : public engine::Behaviour, public RideFigures {
public:
    void fixedUpdate() override;

private:
    engine::Ref<game::BikeControl> bike_;
    engine::Vector3 start_;
    bool started_ = false;
};

} // namespace wheelie
