#pragma once
// Scenery that stays put, merged for drawing. Put on the root of a piece of scenery: the renderer
// merges the mesh sections under it that share a material into one mesh per region of the
// ground, so a street of a hundred boxes draws in a few calls and culling still drops the regions
// out of view. The merge is redone whenever something under the root changes (is shown or hidden,
// gets another mesh or material); a renderer that moves after it was merged is drawn on its own
// from then on, so a prop that gets knocked over costs one rebuild, not one a frame.
#include <cstdint>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class MeshRenderer;

class StaticBatch : public Component {
public:
    bool enabled = true;
    // Length of the regions the merged meshes are cut into, along the longer of the scenery's
    // X and Z: about what a side-on camera sees across, so a frame draws one or two regions.
    float regionSize = 150.0f;

    // One merged mesh: world coordinates, one section per material.
    struct Part {
        MeshPtr mesh;
        std::vector<MaterialPtr> materials;
        bool castShadows = true;
        bool receiveShadows = true;
        Bounds bounds;
    };
    const std::vector<Part>& parts() const { return parts_; }
    // Renderers drawn through the parts since the last merge.
    int mergedRenderers() const { return merged_; }
    // How many times the parts were made: a scene that keeps rebuilding shows here.
    std::uint32_t builds() const { return build_; }
    bool needsBuild() const { return dirty_ || build_ == 0; }
    void invalidate() { dirty_ = true; }

    // Merges what is shown under this object now, and marks those renderers as drawn by it.
    void rebuild();
    // Whether `r` is drawn by the current parts and looks as it did when merged.
    bool draws(const MeshRenderer& r) const;
    // Whether `r` was left out of the current parts on purpose (see-through, or it moved once).
    bool leftOut(const MeshRenderer& r) const;

private:
    friend class Renderer;
    std::vector<Part> parts_;
    std::uint64_t id_ = Image::nextId();
    std::uint32_t build_ = 0;
    int merged_ = 0;
    bool dirty_ = true;
    // Per frame, kept by the renderer: members seen unchanged, and whether to draw the parts.
    int seen_ = 0;
    bool drawParts_ = false;
};

} // namespace engine
