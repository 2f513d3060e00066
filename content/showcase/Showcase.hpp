#pragma once
// The showcase: a lit stage with shapes casting shadows, particles, a sprite, a looping sound
// and a canvas with every widget. It opens until the game's own scenes exist, and the renderer test draws it.
#include "engine/core/Draw2D.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Scene;
}

namespace content {

// Where things stand, for anyone who needs to find them on screen.
struct ShowcaseLayout {
    engine::Vector3 cameraPosition{0, 5, -12};
    engine::Vector3 cameraTarget{0, 1, 0};
    float fieldOfView = 60.0f;
    engine::Vector3 sunDirection{1.0f, -1.2f, 0.6f}; // the way the light travels
    engine::Vector3 pillarPosition{-2, 1.5f, 0};     // centre of the tall box
    engine::Vector3 pillarSize{1, 3, 1};
    // The red canvas quad, in reference pixels of a 1280x720 canvas.
    engine::Rect canvasQuad{40, 40, 160, 90};
};

inline constexpr ShowcaseLayout showcaseLayout{};

void buildShowcase(engine::Scene& scene);
// The canvas with one of each widget; the red block sits at canvasQuad.
void buildShowcaseCanvas(engine::Scene& scene);

} // namespace content
