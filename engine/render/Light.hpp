#pragma once
// The sun: a directional light shining along its object's forward.
#include "engine/core/Color.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f; // 1: shadowed parts get ambient light only
    bool enabled = true;
};

} // namespace engine
