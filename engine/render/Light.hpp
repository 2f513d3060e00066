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
    // The fill from the open sky above (and a third of it bounced up from the ground), and a
    // faint rim from behind that outlines dark paint.
    Color skyColor = Color(0.55f, 0.65f, 0.85f);
    float skyIntensity = 0.33f;
    Color rimColor = Color(0.85f, 0.9f, 1.0f);
    float rimIntensity = 0.25f;
    // The ground the sky's horizon runs into, as sRGB; muted so the bikes stay the brightest.
    Color groundColor = Color::rgb8(96, 112, 78);
};

} // namespace engine
