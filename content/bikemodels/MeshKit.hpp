#pragma once
// Gathers primitive shapes, each placed, turned and scaled, into one mesh with a section per
// material, so a whole bike body draws as a single renderer.
#include <string>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {
class MeshRenderer;
class SceneObject;
} // namespace engine

namespace content {

class MeshKit {
public:
    void add(const engine::Mesh& part, const engine::MaterialPtr& material, engine::Vector3 at,
             engine::Quaternion rotation = {}, engine::Vector3 scale = engine::Vector3::one());

    // A box, a rod between two points, a ball.
    void box(const engine::MaterialPtr& m, engine::Vector3 at, engine::Vector3 size, engine::Quaternion rotation = {});
    void rod(const engine::MaterialPtr& m, engine::Vector3 from, engine::Vector3 to, float radius, int segments = 8);
    void ball(const engine::MaterialPtr& m, engine::Vector3 at, float radius,
              engine::Vector3 scale = engine::Vector3::one());
    // A wheel-like disc with its axis along X.
    void disc(const engine::MaterialPtr& m, engine::Vector3 at, float radius, float width, int segments = 20);
    // A side outline in (z, y), pushed `width` across the bike (along X), centred on `x`.
    void side(const engine::MaterialPtr& m, const std::vector<engine::Vector2>& zy, float width, float x = 0);

    // The smooth shapes. Normals are smooth where the surface is and hard where it folds.
    //
    // A side outline like side()'s with its corners filleted by `corner` and its edges rolled by a
    // quarter round of `bevel`: bodywork with no box edges. The outline may be concave.
    // `rotation` and `at` then place it, for pieces that are not side on (a cast wheel's arms).
    void panel(const engine::MaterialPtr& m, const std::vector<engine::Vector2>& zy, float width, float x = 0,
               float bevel = 0.03f, float corner = 0.04f, engine::Quaternion rotation = {},
               engine::Vector3 at = engine::Vector3::zero());
    // A box with rounded edges and corners of radius `bevel`.
    void roundedBox(const engine::MaterialPtr& m, engine::Vector3 at, engine::Vector3 size, float bevel,
                    engine::Quaternion rotation = {});
    // A surface of revolution about the local X axis: `xr` runs along the outline as (x, radius),
    // with the outside on its left in that plane. Corners sharper than `creaseDegrees` stay hard.
    void lathe(const engine::MaterialPtr& m, engine::Vector3 at, engine::Quaternion rotation,
               const std::vector<engine::Vector2>& xr, int segments, bool closed = false, float creaseDegrees = 35);
    // A ring of circular section about the X axis through `at`.
    void torus(const engine::MaterialPtr& m, engine::Vector3 at, float radius, float tube, int segments = 48,
               int sides = 12, engine::Quaternion rotation = {});
    // A round-ended limb from `from` to `to`, `r0` thick at one end and `r1` at the other.
    void capsule(const engine::MaterialPtr& m, engine::Vector3 from, engine::Vector3 to, float r0, float r1,
                 int segments = 12);
    // A tube along a path, its corners rounded off by `round` (0: as given), ends capped flat.
    void tube(const engine::MaterialPtr& m, std::vector<engine::Vector3> path, float radius, int segments = 10,
              float round = 0.3f);

    std::size_t triangleCount() const;

    bool empty() const { return vertices_.empty(); }
    engine::MeshPtr mesh(std::string name) const;
    // One per section, in the mesh's order.
    const std::vector<engine::MaterialPtr>& materials() const { return materials_; }
    // Puts the gathered mesh on `o` with one material per section.
    engine::MeshRenderer* attach(engine::SceneObject* o, std::string meshName) const;

private:
    int sectionFor(const engine::MaterialPtr& m);
    std::vector<engine::Vertex> vertices_;
    std::vector<std::vector<std::uint32_t>> sections_;
    std::vector<engine::MaterialPtr> materials_;
};

} // namespace content
