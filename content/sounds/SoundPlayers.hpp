#pragma once
// The ride scenes' sound objects, built with their synthesised clips.
#include <string>

#include "game/bike/BikeSettings.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content {

// "sound1": the shared one-shot player, its audio source and every clip it plays.
engine::SceneObject* buildSoundPlayer(engine::Scene& scene);

// "sound4": bike 12's turbo whistle. It removes itself on start on any other bike.
engine::SceneObject* buildTurboSound(engine::Scene& scene);

// An object that plays a burst of fire when asked (`soitafire`).
engine::SceneObject* buildFirePlayer(engine::Scene& scene, std::string name = "sound5");

// The engine layers of bike number `bike` as children "Idle", "Low", "High" and "Gear" of the
// bike object, looping and silent until the bike eases them in; the returned record goes into
// the bike's BikeControl::bikeSounds.
game::BikeSounds buildEngineSounds(engine::SceneObject& bikeObject, int bike);

} // namespace content
