#pragma once
// The minimap's arrow for the bike and its mark for the finish.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class minimap : public engine::Behaviour {
public:
    float minimapx = 0, minimapy = 0, minimapx2 = 0, minimapy2 = 0;
    int ready = 0;
    float multiplier = 10, plusminus = 10, plusminus2 = 10;

    void start() override;
    void check();
    const engine::MessageTable* messages() const override;

private:
    engine::Routine wait();
    // Looked up by name once and again only when gone: check runs every frame.
    engine::SceneObject* named(engine::Ref<engine::SceneObject>& ref, const char* name);
    engine::Ref<engine::SceneObject> rider_, arrow_, finish_, mark_;
};

} // namespace game
