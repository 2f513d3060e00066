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
