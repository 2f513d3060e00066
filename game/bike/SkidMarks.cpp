/*
 * Keeps a fixed ring of quads in one mesh, four vertices to a segment, and fades them by moving
 * their indices between submeshes. lay() writes only a slot's vertices and birth time; the quad
 * shows up once refresh() has given it a shade and rebuilt the index lists. Both calls must use
 * the same clock, since age is the difference of their times.
 */
#include "game/bike/SkidMarks.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace game {

using engine::Vector3;

namespace {

// Just above the surface, so the mark never flickers through it.
constexpr float kLift = 0.012f;

} // namespace

SkidMarks::SkidMarks(int segments, float width, float lifetime) : width_(width), lifetime_(lifetime) {
    assert(segments > 0 && lifetime > 0 && "a skid mark needs room and a life");
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "skidmarks";
    mesh_->vertices.assign(static_cast<std::size_t>(segments) * 4, engine::Vertex{{}, {0, 1, 0}, {}, 1.0f});
    mesh_->submeshes.resize(kShades);
    // All segments can share one shade at once, so each list has room for all of them at six
    // indices a quad; the rebuild in refresh() then never grows it.
    for (auto& s : mesh_->submeshes) s.reserve(static_cast<std::size_t>(segments) * 6);
    born_.assign(static_cast<std::size_t>(segments), -1.0f);
    shade_.assign(static_cast<std::size_t>(segments), -1);
    for (int i = 0; i < kShades; ++i) {
        // Rubber at first, then toward the asphalt's 0.18 grey: the mark wears into the road.
        float g = 0.035f + (0.15f - 0.035f) * static_cast<float>(i) / (kShades - 1);
        // The five greys come out near 0.035, 0.064, 0.093, 0.121 and 0.15.
        auto m = engine::makeMaterial("Skid " + std::to_string(i), engine::Color(g, g, g * 1.02f));
        m->roughness = 0.95f;
        m->doubleSided = true;
        materials_.push_back(std::move(m));
    }
}

int SkidMarks::shadeAt(float born, float now) const {
    if (born < 0) return -1;
    float age = now - born;
    if (age >= lifetime_) return -1;
    // With a lifetime of 10, an age of 4.5 gives 2.25, so shade 2.
    return std::clamp(static_cast<int>(age / lifetime_ * kShades), 0, kShades - 1);
}

void SkidMarks::lay(Vector3 from, Vector3 to, float now) {
    // Height is left out so the strip's width stays level; a purely vertical move has no length
    // here and lays nothing.
    Vector3 along{to.x - from.x, 0, to.z - from.z};
    float len = along.magnitude();
    if (len < 1e-4f) return;
    along = along * (1.0f / len);
    // Across the direction of travel, flat on the road.
    Vector3 across = Vector3{-along.z, 0, along.x} * (width_ * 0.5f);
    Vector3 lift{0, kLift, 0};
    int i = next_;
    next_ = (next_ + 1) % capacity();
    // Overwriting a segment still in use leaves the count as it was.
    if (born_[static_cast<std::size_t>(i)] < 0) ++live_;
    born_[static_cast<std::size_t>(i)] = now;
    shade_[static_cast<std::size_t>(i)] = -1; // placed by the next refresh
    engine::Vertex* v = &mesh_->vertices[static_cast<std::size_t>(i) * 4];
    v[0].position = from - across + lift;
    v[1].position = from + across + lift;
    v[2].position = to + across + lift;
    v[3].position = to - across + lift;
    v[0].uv = {0, 0};
    v[1].uv = {1, 0};
    v[2].uv = {1, 1};
    v[3].uv = {0, 1};
    dirty_ = true;
}

void SkidMarks::refresh(float now) {
    for (std::size_t i = 0; i < born_.size(); ++i) {
        int shade = shadeAt(born_[i], now);
        if (shade == shade_[i]) continue;
        if (shade < 0) {
            // Marks the slot unused, so the next lay() into it counts as a new segment.
            born_[i] = -1;
            --live_;
        }
        shade_[i] = static_cast<std::int8_t>(shade);
        dirty_ = true;
    }
    if (!dirty_) return;
    dirty_ = false;
    for (auto& s : mesh_->submeshes) s.clear();
    for (std::size_t i = 0; i < born_.size(); ++i) {
        if (shade_[i] < 0) continue;
        auto b = static_cast<std::uint32_t>(i * 4);
        // Wound so the face looks up at the sky (and at the camera above the road).
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh_->submeshes[static_cast<std::size_t>(shade_[i])].push_back(b + k);
    }
    mesh_->touch();
}

} // namespace game
