#pragma once
// The ride scenes' sound objects, built with their synthesised clips.
#include <string>

#include "engine/audio/Synth.hpp"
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

// How far from the camera a sound on the bike is heard at its full loudness: the ride camera
// rides a few metres off, and the bike should not fade as it pulls ahead of it.
inline constexpr float kBikeHearing = 6.0f;

// A ridden bike's sounds from its engine note, all placed on the bike (panned and attenuated
// for the camera): "Idle"; "Low" (off the throttle) and "High" (under load), each crossfading
// from a low-rev take to a high-rev one; the "gear" clunk; the crash's "LowCrashSound"; and,
// in a run that is heard, the tyre squeal, wind and landing thud with the BikeNoises that
// drives them.
game::BikeSounds buildBikeSounds(engine::SceneObject& bikeObject, const engine::synth::EngineTone& note);

} // namespace content
