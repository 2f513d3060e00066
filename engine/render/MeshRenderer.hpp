#pragma once
// Draws a mesh at its object's transform, one material per mesh section.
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
    std::vector<MaterialPtr> instances_;
    std::vector<MaterialPtr> instancedFrom_;
};

} // namespace engine
