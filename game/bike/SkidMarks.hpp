#pragma once
// The black lines a sliding tyre leaves on the road: a strip of flat quads laid segment by
// segment, paling toward the road's grey and gone after `lifetime` seconds. The budget is fixed
// when the strip is made: once it is full the oldest segment makes room, and a warm ride never
// allocates for it.
#include <cstdint>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace game {

class SkidMarks {
public:
    static constexpr int kShades = 5; // steps of the fade, each its own section and material

    explicit SkidMarks(int segments = 256, float width = 0.13f, float lifetime = 10.0f);

    // A piece of mark from `from` to `to` on the road surface, laid at `now` (seconds).
    void lay(engine::Vector3 from, engine::Vector3 to, float now);
    // Sorts the segments into their shades for `now` and drops the spent ones; touches the mesh
    // only when something changed since the last call.
    void refresh(float now);

    int capacity() const { return static_cast<int>(born_.size()); }
    int liveSegments() const { return live_; }
    // The shade (0 freshest .. kShades - 1 palest) of a segment laid at `born`, or -1 once gone.
    int shadeAt(float born, float now) const;
    const engine::MeshPtr& mesh() const { return mesh_; }
    // One per shade, from near-black rubber to almost the asphalt.
    const std::vector<engine::MaterialPtr>& materials() const { return materials_; }

private:
    float width_, lifetime_;
    engine::MeshPtr mesh_;
    std::vector<engine::MaterialPtr> materials_;
    std::vector<float> born_; // per segment; below 0: unused
    std::vector<std::int8_t> shade_;
    int next_ = 0, live_ = 0;
    bool dirty_ = false;
};

} // namespace game
