#pragma once
// The interstitial after a bicycle game over, and the in-world advertising's start-up.
#include "engine/scene/Component.hpp"

namespace engine {
class Camera;
}

// In a namespace of its own: the bicycle scenes have a `game::mainosnayta` of their own (with a
// null service), and one program holds both.
namespace game::adservice {

class mainosnayta : public engine::Behaviour {
public:
    bool interstitial = false; // loaded for this scene
    void start() override;
    void GameOver();
    const engine::MessageTable* messages() const override;
};

// Starts the interstitial service; its completion is of no interest.
class mainosalku : public engine::Behaviour {
public:
    void start() override;
};

// Starts the in-world advertising and tells it the camera.
class pelimainos : public engine::Behaviour {
public:
    engine::Camera* cameraa = nullptr;
    void start() override;
};

class InitializeGameAds : public engine::Behaviour {
public:
    engine::Camera* GameCamera = nullptr;
    void start() override;
};

} // namespace game::adservice
