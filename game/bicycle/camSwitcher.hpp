#pragma once
// Follows the bicycle from behind and above: turns with its heading, rolls a tenth of its lean
// and widens the view while the rider pedals.
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Camera;
}

namespace game {

class controlHub;

class camSwitcher : public engine::Behaviour {
public:
    engine::Camera* backCamera = nullptr;
    engine::Camera* aroundCamera = nullptr;
    engine::Ref<engine::SceneObject> cameraTarget;
    engine::Camera* currentCamera = nullptr;
    float dist = 3;
    float height = 1;
    float currentTargetAngle = 0;
    engine::SceneObject* ctrlHub = nullptr;
    engine::Ref<controlHub> outsideControls;
    int ready = 0;
    // The desktop's second view (V, or the gamepad's right stick click): from the rider's right
    // side, where a wheelie shows.
    bool sideView = false;
    float sideDistance = 4.5f;

    void start() override;
    void lateUpdate() override;
    engine::Routine etsiimopo();
    void sendstarttii();
    // The online race's in-ride menu reaches the camera by name: ride again puts the target back
    // at "spawnplace", leaving the race stops following it.
    void targettospawnplace();
    void stopfollowing();
    const engine::MessageTable* messages() const override;
};

} // namespace game
