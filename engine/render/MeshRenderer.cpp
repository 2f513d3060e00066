#include "engine/render/MeshRenderer.hpp"

namespace engine {

std::vector<MaterialPtr>& MeshRenderer::materials() {
    if (instancedFrom_ != sharedMaterials || (instances_.empty() && !sharedMaterials.empty())) {
        instances_.clear();
        for (auto& shared : sharedMaterials) {
            if (!shared) {
                instances_.push_back(nullptr);
                continue;
            }
            auto copy = std::make_shared<Material>(*shared);
            copy->name = shared->name + " (Instance)";
            instances_.push_back(std::move(copy));
        }
        instancedFrom_ = sharedMaterials;
    }
    return instances_;
}

Material* MeshRenderer::material() {
    auto& m = materials();
    return m.empty() ? nullptr : m.front().get();
}

const MaterialPtr& MeshRenderer::sharedMaterial() const {
    static const MaterialPtr none;
    return sharedMaterials.empty() ? none : sharedMaterials.front();
}

const std::vector<MaterialPtr>& MeshRenderer::drawnMaterials() const {
    return hasInstances() ? instances_ : sharedMaterials;
}

} // namespace engine
