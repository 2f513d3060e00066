#pragma once
// Small content behaviours that tie the mode behaviours to what happens in the mode scenes:
// which contact calls which operation, and a few objects kept near the bike.
#include <array>

#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Collider;
}

namespace content::modes {

// True when `c` belongs to the ridden bike (its root object is "mopo").
bool isBike(engine::Collider& c);

// The mode scenes lay their own street: the ride start's track section is taken away again.
class ownroad : public engine::Behaviour {
public:
    void start() override;
};

// "Restart" in a mode ride rides the same scene again.
class modeagain : public engine::Behaviour {
public:
    void again();
    const engine::MessageTable* messages() const override;
};

// On the pause button of a mode ride: once the ride has ended on its end window there is
// nothing to pause, so the pause key (Escape) goes back to the garage as the window's Garage
// button does; before that it pauses as in every ride.
class modepause : public engine::Behaviour {
public:
    void pauseorleave();
    const engine::MessageTable* messages() const override;
};

// The drag strip's finish line.
class dragfinish : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

// A block's gate: the first time the bike passes it, the course places the next block and the
// block's challenge cube is armed.
class blockgate : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool passed_ = false;
};

// Lava: the rider who touches it falls, and the bike goes up in a blast ("Engine overheat!").
class lava : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool burnt_ = false; // each of the bike's colliders enters; one blast is enough
};

// On the wheelie challenge's marker: a touch counts while the front wheel is up (the first touch
// always), a wheelie that ends for more than a second after the start ends the attempt, and the
// marker's points are kept on the road ahead of the bike.
class wheeliemarker : public engine::Behaviour {
public:
    std::array<float, 5> ahead{140, 200, 260, 320, 380};
    // The most markers reached after the start in one attempt this ride.
    int bestMarkers = 0;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    int grounded_ = 0;
};

// Keeps the survival ride's four starting places on the bike's line behind it, and tells
// survival when the rider is down.
class survivalwatch : public engine::Behaviour {
public:
    std::array<engine::Vector3, 4> offsets{engine::Vector3{-80, 0, 0}, {-120, 0, 0}, {-160, 0, 0}, {-200, 0, 0}};
    // The survival clock when the rider went down; below 0 while the ride goes on.
    float survived = -1;
    void fixedUpdate() override;

private:
    bool told_ = false;
};

// On a crossing's challenge car: it waits while the bike stands in its way, where it would
// otherwise drive on through a bike that stopped or fell on the crossing. A car already beside
// the bike (the bike ran into its side) drives on past it: waiting there, both would be stuck.
class crossingcar : public engine::Behaviour {
public:
    float nose = 2.0f;   // from its middle to its front, less a little
    float reach = 4;     // how far beyond its front the car looks
    float across = 2.3f; // half the lane it sweeps, with the bike's length
    void fixedUpdate() override;

private:
    bool holding_ = false;
};

// A hostile car: it hunts the bike down its line on the agent. Catching the bike knocks the
// rider off; hitting anything else or being left far behind wrecks it, and survival sends more.
class hunter : public engine::Behaviour {
public:
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;

private:
    void wreck();
    bool wrecked_ = false;
    int age_ = 0;
};

} // namespace content::modes
