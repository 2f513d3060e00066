#pragma once
// Draws a mesh at its object's transform, one material per mesh section.
#include <cstdint>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    // Shared between every renderer that uses them: changing one recolours them all.
    std::vector<MaterialPtr> sharedMaterials;
    bool enabled = true;
    bool castShadows = true;
    bool receiveShadows = true;

    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr material) : mesh(std::move(m)) {
        sharedMaterials.push_back(std::move(material));
    }
    MeshRenderer(MeshPtr m, std::vector<MaterialPtr> materials)
        : mesh(std::move(m)), sharedMaterials(std::move(materials)) {}

    // This renderer's own copies of the shared materials, named "X (Instance)", made on first
    // access (and again after sharedMaterials is replaced). From then on they are what it draws.
    std::vector<MaterialPtr>& materials();
    // The first of materials(); nullptr when there is none.
    Material* material();
    const MaterialPtr& sharedMaterial() const;

    // What the renderer draws for each section: the copies once made, else the shared ones.
    const std::vector<MaterialPtr>& drawnMaterials() const;
    bool hasInstances() const { return !instances_.empty() && instancedFrom_ == sharedMaterials; }

private:
    friend class StaticBatch;
    friend class Renderer;
    // What the StaticBatch above this renderer saw when it last merged it.
    struct BatchStamp {
        std::uint64_t batch = 0; // the batch's id; 0: never merged
        std::uint32_t build = 0; // which of its merges
        std::uint32_t pose = 0;  // the transform's version then
        std::uint64_t mesh = 0;
        std::uint32_t meshVersion = 0;
        std::uint64_t look = 0; // the materials drawn then
        bool merged = false;    // drawn by the batch; false: left out and drawn on its own
        bool stays = true;      // false once it moved after a merge: it is never merged again
        int returns = 0;        // times it was shown again after a merge left it out
    } stamp_;
    std::uint64_t lookKey() const;

    std::vector<MaterialPtr> instances_;
    std::vector<MaterialPtr> instancedFrom_;
};

} // namespace engine
