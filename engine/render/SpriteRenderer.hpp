#pragma once
// A flat picture in the scene, in its object's XY plane, centred on it.
#include <memory>

#include "engine/core/Color.hpp"
#include "engine/core/Image.hpp"
#include "engine/core/Vector.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Image> sprite; // none: a plain quad of `color`
    Color color = Color::white();
    Vector2 size{1, 1}; // world units before the transform's scale
    bool flipX = false, flipY = false;
    int sortingOrder = 0; // higher draws later, over lower ones
    bool enabled = true;
};

} // namespace engine
