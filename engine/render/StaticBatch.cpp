/*
 * Copies the triangles of the renderers under one object into shared world-space meshes and
 * answers whether a renderer is covered by them. rebuild() goes over the renderers twice: first to
 * find the longer ground axis, then to stamp each drawable one and append its triangles to a part
 * chosen by region and shadow flags. draws() and leftOut() read nothing but those stamps, so their
 * answers mean something once rebuild() has run. A stamp holds the batch id and build number, so a
 * new build makes older stamps stale without visiting them.
 */
#include "engine/render/StaticBatch.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Frustum.hpp"
#include "engine/render/Matrix4.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {

// One see-through material keeps the whole renderer out of the merge. Null entries and an empty
// list count as opaque.
bool opaque(const std::vector<MaterialPtr>& mats) {
    for (const auto& m : mats)
        if (m && m->color.a < 0.999f) return false;
    return true;
}

} // namespace

// The stamp must match in every field: a move, another mesh, an edited mesh or a changed look each
// turn the answer to false, though the parts still hold the old triangles. The null test on the
// mesh has to come before its id is read.
bool StaticBatch::draws(const MeshRenderer& r) const {
    const auto& st = r.stamp_;
    return st.batch == id_ && st.build == build_ && st.merged && st.pose == r.transform().version() && r.mesh &&
           st.mesh == r.mesh->id && st.meshVersion == r.mesh->version && st.look == r.lookKey();
}

// Not the opposite of draws(): a renderer that this build never stamped, such as a disabled one,
// gets false from both.
bool StaticBatch::leftOut(const MeshRenderer& r) const {
    return r.stamp_.batch == id_ && r.stamp_.build == build_ && !r.stamp_.merged;
}

void StaticBatch::rebuild() {
    parts_.clear();
    merged_ = 0;
    ++build_;
    dirty_ = false;
    // Zero or a negative size would break the division into regions below, so it falls back to
    // 150.
    const float cell = regionSize > 0 ? regionSize : 150.0f;

    // Part index by region and shadow flags; section index by material within a part.
    std::map<std::tuple<long, bool, bool>, std::size_t> partOf;
    // Runs parallel to `parts_`: an entry is added to both together, so one index serves for the
    // two.
    std::vector<std::map<const Material*, std::size_t>> sectionOf;
    // For the renderer being merged: its vertices in the world, and where each went in each part.
    std::vector<Vertex> world;
    std::vector<std::pair<std::size_t, std::vector<std::uint32_t>>> remaps;

    const auto renderers = object().getComponentsInChildren<MeshRenderer>();
    // Scenery comes in long strips (a road, a street): regions are cut across the strip's length
    // only, since cutting it lengthwise as well would add calls that culling seldom saves.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (MeshRenderer* r : renderers) {
        if (r->destroyed() || !r->enabled || !r->mesh || r->mesh->vertices.empty()) continue;
        const Transform& t = r->transform();
        Bounds b = transformBounds(r->mesh->cachedBounds(), Matrix4::trs(t.position(), t.rotation(), t.lossyScale()));
        lo = Vector3::min(lo, b.min);
        hi = Vector3::max(hi, b.max);
    }
    // Equal lengths go to X.
    const bool alongX = hi.x - lo.x >= hi.z - lo.z;

    for (MeshRenderer* r : renderers) {
        if (r->destroyed() || !r->enabled || !r->mesh || r->mesh->vertices.empty()) continue;
        auto& st = r->stamp_;
        // Stamped as not merged before the tests that may skip it; this is what leftOut() later
        // finds.
        st.batch = id_;
        st.build = build_;
        st.merged = false;
        const auto& mats = r->drawnMaterials();
        // See-through sections are drawn back to front on their own.
        if (!st.stays || !opaque(mats)) continue;
        const Mesh& mesh = *r->mesh;
        const Transform& t = r->transform();
        Matrix4 model = Matrix4::trs(t.position(), t.rotation(), t.lossyScale());
        st.pose = t.version();
        st.mesh = mesh.id;
        st.meshVersion = mesh.version;
        st.look = r->lookKey();
        st.merged = true;
        ++merged_;

        // Normals go through the inverse transpose; a mirrored scale turns the winding round.
        float a = model.at(0, 0), b = model.at(0, 1), c = model.at(0, 2), d = model.at(1, 0), e = model.at(1, 1),
              f = model.at(1, 2), g = model.at(2, 0), h = model.at(2, 1), i = model.at(2, 2);
        // The cofactors equal the inverse transpose times the determinant, so no division is
        // needed and a flat scale does no harm. With a negative determinant the normals come out
        // reversed and are turned back: for scale (-1, 1, 1) the normal (0, 1, 0) becomes (0, -1,
        // 0), then (0, 1, 0) again.
        float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                           {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                           {b * f - c * e, -(a * f - c * d), a * e - b * d}};
        world.resize(mesh.vertices.size());
        for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
            const Vertex& v = mesh.vertices[k];
            Vector3 n{cof[0][0] * v.normal.x + cof[0][1] * v.normal.y + cof[0][2] * v.normal.z,
                      cof[1][0] * v.normal.x + cof[1][1] * v.normal.y + cof[1][2] * v.normal.z,
                      cof[2][0] * v.normal.x + cof[2][1] * v.normal.y + cof[2][2] * v.normal.z};
            if (det < 0) n = n * -1.0f;
            world[k] = {model.transformPoint(v.position), n.magnitude() > 0 ? n.normalized() : n, v.uv};
        }
        remaps.clear();

        // Stops at the shorter of the two lists, so a section without a material is not merged.
        for (int s = 0; s < mesh.submeshCount() && s < static_cast<int>(mats.size()); ++s) {
            const Material* m = mats[static_cast<std::size_t>(s)].get();
            if (!m) continue;
            const auto& idx = mesh.submeshes[static_cast<std::size_t>(s)];
            for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
                std::uint32_t tri[3] = {idx[k], idx[k + 1], idx[k + 2]};
                // A triangle with an index past the vertices is dropped whole, before anything is
                // read through it.
                if (tri[0] >= world.size() || tri[1] >= world.size() || tri[2] >= world.size()) continue;
                if (det < 0) std::swap(tri[1], tri[2]);
                Vector3 mid =
                    (world[tri[0]].position + world[tri[1]].position + world[tri[2]].position) * (1.0f / 3.0f);
                // The triangle's centre picks its region, so it is never split and may reach over
                // the edge. floor keeps the regions around zero apart: with 150 a centre at -10
                // gives -1 and one at 10 gives 0, where a plain cast would give 0 for both.
                auto key = std::make_tuple(static_cast<long>(std::floor((alongX ? mid.x : mid.z) / cell)),
                                           r->castShadows, r->receiveShadows);
                auto [it, made] = partOf.try_emplace(key, parts_.size());
                if (made) {
                    Part p;
                    p.mesh = std::make_shared<Mesh>();
                    p.mesh->name = "static batch";
                    p.castShadows = r->castShadows;
                    p.receiveShadows = r->receiveShadows;
                    parts_.push_back(std::move(p));
                    sectionOf.emplace_back();
                }
                std::size_t pi = it->second;
                // Taken after the push_back above, which may move the parts in memory.
                Part& part = parts_[pi];
                auto [sit, newSection] = sectionOf[pi].try_emplace(m, part.materials.size());
                if (newSection) {
                    part.materials.push_back(mats[static_cast<std::size_t>(s)]);
                    part.mesh->submeshes.emplace_back();
                }
                auto& out = part.mesh->submeshes[sit->second];
                std::vector<std::uint32_t>* remap = nullptr;
                for (auto& [p, m2] : remaps)
                    if (p == pi) remap = &m2;
                if (!remap) {
                    // UINT32_MAX marks a vertex not yet copied into this part.
                    remaps.emplace_back(pi, std::vector<std::uint32_t>(world.size(), UINT32_MAX));
                    remap = &remaps.back().second;
                }
                for (std::uint32_t v : tri) {
                    std::uint32_t& at = (*remap)[v];
                    // Copied on first use, then shared, also between sections of the same part: a
                    // quad indexed 0 1 2, 0 2 3 adds four vertices, not six.
                    if (at == UINT32_MAX) {
                        at = static_cast<std::uint32_t>(part.mesh->vertices.size());
                        part.mesh->vertices.push_back(world[v]);
                    }
                    out.push_back(at);
                }
            }
        }
    }
    // Left to the end, when the parts have all their vertices, including those that reach past a
    // region's edge.
    for (Part& p : parts_) p.bounds = p.mesh->bounds();
}

} // namespace engine
