#pragma once
// How each mode ride ends: the end window's title and figures for the mode behaviours in the
// scene, and the watch that brings the window up when the rider goes down or the run is done.
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
class Scene;
class Store;
} // namespace engine

namespace game {

struct EndCard {
    std::string title;
    std::string figures;
};

// What the ride stood at when it began, so the end can say what is new.
struct RideStart {
    int coins = 0;
    int blocksRecord = 0;
    int markersRecord = 0;
    float survivalRecord = 0;
    float distanceRecord = 0;
    float ghostRecord = 0;
};

RideStart rideStart(engine::Store& prefs);

// The card of the mode in the scene; `finished` is a run to the endless finish, otherwise the
// rider is down. An empty title when the scene holds no mode.
EndCard endCard(engine::Scene& scene, engine::Store& prefs, const RideStart& before, bool finished);

// In every mode ride: the first fall of the rider (or `finish()` from the scene) shows the mode's
// end window once. A mode that has put up its own window already (the drag race) keeps it.
class ModeEnd : public engine::Behaviour {
public:
    RideStart before;
    bool shown = false;
    void start() override;
    void update() override;
    void finish();

private:
    void show(bool finished);
};

} // namespace game
