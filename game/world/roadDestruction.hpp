#pragma once
// On every endless-road tile and on what stands on it: once the rider ("mopo", the last one when
// there are several) is farther than `destroyInMeters`, the object goes with its children.
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class roadGenerate;

class roadDestruction : public engine::Behaviour {
public:
    float destroyInMeters = 300;
    engine::Ref<engine::SceneObject> playerDriver;
    int ready = 0;
    // The generator that placed it takes it back to use again rather than have it destroyed,
    // so a long ride does not build (and allocate) tile after tile; `path` is its template.
    engine::Ref<roadGenerate> owner;
    std::string path;
    // Waiting with the generator: it does not look for the rider until placed again.
    bool parked = false;

    void start() override;
    void update() override;
    engine::Routine findPlayer();
};

} // namespace game
