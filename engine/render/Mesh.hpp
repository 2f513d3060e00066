#pragma once
// Triangle meshes on the CPU: one vertex list and one index list per section (submesh), each
// section drawn with its own material. The renderer uploads by id and re-uploads on `version`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Image.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    // How much of the open sky this corner sees (1 all, 0 none): baked ambient occlusion.
    float occlusion = 1.0f;
};

struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

// Triangles wind so that cross(b - a, c - a) points out of the front face.
struct Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::vector<std::uint32_t>> submeshes;
    std::uint64_t id = Image::nextId();
    std::uint32_t version = 0;

    int submeshCount() const { return static_cast<int>(submeshes.size()); }
    std::size_t triangleCount() const;
    Bounds bounds() const;
    // bounds(), worked out again only after touch() (or a change in the vertex count): what the
    // renderer culls by every frame.
    const Bounds& cachedBounds() const;
    void touch() { ++version; }

private:
    mutable Bounds boundsCache_;
    mutable std::uint32_t boundsVersion_ = 0;
    mutable std::size_t boundsVertices_ = 0;
    mutable bool boundsKnown_ = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Procedural shapes, centred on the origin unless said otherwise.
namespace meshes {

MeshPtr box(Vector3 size = {1, 1, 1});
// Upright along Y.
MeshPtr cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright along Y; `height` includes both round ends.
MeshPtr capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 16);
// Lying in XZ facing +Y.
MeshPtr plane(float width = 10.0f, float depth = 10.0f, int divisions = 1);
// A closed polygon in XY (either winding, no self-crossings) pushed `depth` along Z, centred.
// Section 0 is the rim (the riding surface of a side-on track), section 1 the two faces.
MeshPtr extrude(const std::vector<Vector2>& profile, float depth);
// A flat strip `width` wide along a path of points, facing `up`: roads and track surfaces.
MeshPtr ribbon(const std::vector<Vector3>& path, float width, Vector3 up = Vector3::up());

} // namespace meshes
} // namespace engine
