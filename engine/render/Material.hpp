#pragma once
// How a mesh section looks: a colour, an optional texture, lit or not, and how its surface takes
// the light (rough or glossy, metal or not).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Image.hpp"

namespace engine {

// Roughness 0 is a mirror, 1 as dull as chalk; a metal tints its highlights with its own colour
// and has almost no diffuse light of its own.
struct Surface {
    float roughness = 0.7f;
    float metallic = 0.0f;
};

// A first guess from the words in a material's name (paint, chrome, tyre, asphalt, grass, ...),
// so scenes made before materials carried a surface still shine where they should. A scene that
// knows better sets `roughness` and `metallic` itself.
Surface surfaceForName(std::string_view name);
// Whether the name is a tyre's ("tyre", "tire"), whose mesh darkens the ground it stands on.
bool isTyreName(std::string_view name);

struct Material {
    std::string name = "Material";
    Color color = Color::white();
    std::shared_ptr<Image> texture; // multiplied by `color`; none: the plain colour
    bool unlit = false;             // skies, glows and markers ignore the light
    bool doubleSided = false;       // thin shapes seen from both sides
    float roughness = 0.7f;
    float metallic = 0.0f;
    // A tyre: the renderer darkens what lies right under and around the mesh that wears it, a
    // contact shadow that holds whichever way the sun shines.
    bool contactShadow = false;

    Material() = default;
    Material(std::string name_, Color color_) : name(std::move(name_)), color(color_) {
        Surface s = surfaceForName(name);
        roughness = s.roughness;
        metallic = s.metallic;
        contactShadow = isTyreName(name);
    }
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
