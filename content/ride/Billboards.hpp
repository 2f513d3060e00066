#pragma once
// Sponsor boards beside the road for the in-world advertising, and the posters they show.
#include "engine/core/Vector.hpp"
#include "game/services/AdBoard.hpp"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::ride {

// The sponsors' posters, drawn once per process on first use.
const game::AdBoard::Posters& sponsorPosters();

// A board on two legs standing on the ground at `foot`, its printed side towards the camera (-Z).
// `first` picks the poster it starts with.
engine::SceneObject* buildBillboard(engine::Scene& scene, engine::SceneObject* parent, engine::Vector3 foot, int first);

} // namespace content::ride
