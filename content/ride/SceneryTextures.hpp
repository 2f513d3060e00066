#pragma once
// The ride's surfaces drawn from noise once per process: asphalt with its markings, kerbs, grass,
// soil and facades. Every picture tiles on both axes, so the scenery maps them in metres.
#include <memory>

#include "engine/core/Image.hpp"

namespace content::ride::textures {

// The road's top, one tile kRoadTileLength metres along and the whole road across: edge lines,
// a dashed centre line, patches and the dark bands the tyres polish.
inline constexpr float kRoadTileLength = 8.0f;
std::shared_ptr<engine::Image> asphalt();
// Grass and dirt stretches of the course itself: the same tile as the asphalt, no markings.
std::shared_ptr<engine::Image> turfTrack();
std::shared_ptr<engine::Image> dirtTrack();
// Red and white blocks, one pair per tile.
std::shared_ptr<engine::Image> kerb();
// Ground beside the road, kGroundTile metres a tile.
inline constexpr float kGroundTile = 6.0f;
std::shared_ptr<engine::Image> grass();
std::shared_ptr<engine::Image> sand();
std::shared_ptr<engine::Image> gravel();
// The track body's side: packed soil and stones.
std::shared_ptr<engine::Image> soil();
// Four storeys of two windows, kFacadeTile metres a tile: lit from inside on some.
inline constexpr float kFacadeTile = 6.0f;
std::shared_ptr<engine::Image> facade();
// Ribbed steel of containers and sheds, one rib pair per tile.
std::shared_ptr<engine::Image> ribbed();

} // namespace content::ride::textures
