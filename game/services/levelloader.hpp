#pragma once
// Loads a scene in the background behind a loading screen with a progress bar and percentage.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace game {

class levelloader : public engine::Behaviour {
public:
    engine::SceneObject* loadingScreen = nullptr;
    engine::SceneObject* slider = nullptr;       // carries the Slider
    engine::SceneObject* progressText = nullptr; // carries the Text

    void LoadLevel(int sceneIndex);
    const engine::MessageTable* messages() const override;

private:
    engine::Routine loadAsynchronously(int sceneIndex);
};

} // namespace game
