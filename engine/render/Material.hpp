#pragma once
// How a mesh section looks: a colour, an optional texture, lit or not.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Image.hpp"

namespace engine {

struct Material {
    std::string name = "Material";
    Color color = Color::white();
    std::shared_ptr<Image> texture; // multiplied by `color`; none: the plain colour
    bool unlit = false;             // skies, glows and markers ignore the light
    bool doubleSided = false;       // thin shapes seen from both sides

    Material() = default;
    Material(std::string name_, Color color_) : name(std::move(name_)), color(color_) {}
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color color, std::shared_ptr<Image> texture = {}) {
    auto m = std::make_shared<Material>(std::move(name), color);
    m->texture = std::move(texture);
    return m;
}

// Materials by name, each made on first asking and shared from then on: scenery built again and
// again (road pieces, props, debris) draws with the same few materials.
class MaterialSet {
public:
    const MaterialPtr& get(const char* name, Color color) {
        for (const MaterialPtr& m : made_)
            if (m->name == name) return m;
        made_.push_back(makeMaterial(name, color));
        return made_.back();
    }

private:
    std::vector<MaterialPtr> made_;
};

} // namespace engine
