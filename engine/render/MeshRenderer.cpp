/*
 * Resolves which materials a renderer draws with. Private copies are made on the first call to
 * materials() and used until sharedMaterials differs from the list they were copied from; then the
 * shared ones are drawn again until the next materials() call.
 */
#include "engine/render/MeshRenderer.hpp"

namespace engine {

std::vector<MaterialPtr>& MeshRenderer::materials() {
    // Compares pointers, so swapping an entry makes new copies and drops edits to the old ones,
    // while recolouring a shared material does not.
    if (instancedFrom_ != sharedMaterials || (instances_.empty() && !sharedMaterials.empty())) {
        instances_.clear();
        for (auto& shared : sharedMaterials) {
            if (!shared) {
                // Keeps the slot, so that index i still means section i.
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

std::uint64_t MeshRenderer::lookKey() const {
    // Which materials, not their colours: a colour change shows through a merged mesh as it is.
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& m : drawnMaterials()) h = (h ^ reinterpret_cast<std::uintptr_t>(m.get())) * 1099511628211ull;
    return h;
}

} // namespace engine
