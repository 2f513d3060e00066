#include "content/bikemodels/MeshKit.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneObject.hpp"

namespace content {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

int MeshKit::sectionFor(const engine::MaterialPtr& m) {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == m) return static_cast<int>(i);
    materials_.push_back(m);
    sections_.emplace_back();
    return static_cast<int>(materials_.size()) - 1;
}

void MeshKit::add(const engine::Mesh& part, const engine::MaterialPtr& material, Vector3 at, Quaternion rotation,
                  Vector3 scale) {
    const int s = sectionFor(material);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const engine::Vertex& v : part.vertices) {
        engine::Vertex out = v;
        out.position = at + rotation * Vector3::scale(v.position, scale);
        // Normals take the inverse scale so squashed shapes still light correctly.
        Vector3 n{v.normal.x / scale.x, v.normal.y / scale.y, v.normal.z / scale.z};
        out.normal = (rotation * n).normalized();
        vertices_.push_back(out);
    }
    for (const auto& section : part.submeshes)
        for (std::uint32_t i : section) sections_[static_cast<size_t>(s)].push_back(base + i);
}

void MeshKit::box(const engine::MaterialPtr& m, Vector3 at, Vector3 size, Quaternion rotation) {
    add(*engine::meshes::box(size), m, at, rotation);
}

void MeshKit::rod(const engine::MaterialPtr& m, Vector3 from, Vector3 to, float radius, int segments) {
    Vector3 d = to - from;
    float length = d.magnitude();
    if (length < 1e-4f) return;
    add(*engine::meshes::cylinder(radius, length, segments), m, (from + to) * 0.5f,
        Quaternion::fromToRotation(Vector3::up(), d));
}

void MeshKit::ball(const engine::MaterialPtr& m, Vector3 at, float radius, Vector3 scale) {
    add(*engine::meshes::sphere(radius, 14, 10), m, at, {}, scale);
}

void MeshKit::disc(const engine::MaterialPtr& m, Vector3 at, float radius, float width, int segments) {
    add(*engine::meshes::cylinder(radius, width, segments), m, at, Quaternion::euler(0, 0, 90));
}

void MeshKit::side(const engine::MaterialPtr& m, const std::vector<Vector2>& zy, float width, float x) {
    // The outline is drawn as it is seen from the bike's right; turning it a quarter about Y
    // takes the profile's X onto the bike's forward.
    add(*engine::meshes::extrude(zy, width), m, {x, 0, 0}, Quaternion::euler(0, -90, 0));
}

engine::MeshPtr MeshKit::mesh(std::string name) const {
    auto out = std::make_shared<engine::Mesh>();
    out->name = std::move(name);
    out->vertices = vertices_;
    out->submeshes = sections_;
    return out;
}

engine::MeshRenderer* MeshKit::attach(engine::SceneObject* o, std::string meshName) const {
    return o->addComponent<engine::MeshRenderer>(mesh(std::move(meshName)), materials_);
}

} // namespace content
