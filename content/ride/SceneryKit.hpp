#pragma once
// Low-poly shapes appended into one mesh per material, so a stretch of scenery is a few meshes
// however many props stand on it. Faces are flat-shaded (the toy look) and mapped in metres.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/render/Mesh.hpp"

namespace content::ride::kit {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

// Scenery placement must be the same on every run: a small hash rather than the world's Random.
float hash01(std::uint32_t n);

// A box on its centre; `tile` is how many metres one texture repeat covers (u across, v up).
// Bottom faces are left out: nothing is seen from below.
void box(Mesh& m, Vector3 centre, Vector3 size, Vector2 tile = {1, 1});
// A pitched roof over a box's top: the ridge runs along X.
void gable(Mesh& m, Vector3 eavesCentre, Vector3 size);
// Upright shapes standing on `base`.
void column(Mesh& m, Vector3 base, float radius, float height, int sides = 6);
void cone(Mesh& m, Vector3 base, float radius, float height, int sides = 7);
// A squashed low-poly ball: crowns, bushes, rocks.
void lump(Mesh& m, Vector3 centre, Vector3 radii, int sides = 6, int rings = 4);
// A tilted pole from `from` to `to`, square in section.
void beam(Mesh& m, Vector3 from, Vector3 to, float width);

// Ground from depth z0 to z1 along xs, at heights near(x) and far(x), facing up.
void ground(Mesh& m, const std::vector<float>& xs, const std::function<float(float)>& nearY,
            const std::function<float(float)>& farY, float z0, float z1, float tile);
// A distant ridge seen face on: from `bottom` up to top(x) at depth z, leaning back a little so
// the sun catches it like a hillside.
void ridge(Mesh& m, const std::vector<float>& xs, float bottom, const std::function<float(float)>& top, float z);

} // namespace content::ride::kit
