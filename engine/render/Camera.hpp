#pragma once
// A view into the scene from its object's transform, looking along its forward (+Z).
#include "engine/core/Color.hpp"
#include "engine/render/Matrix4.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

// What shows where nothing is drawn: the plain background colour, or a sky made from it.
enum class CameraSky { Auto, Sky, Solid };

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::rgb8(49, 77, 121);
    bool enabled = true;
    // Auto: a sky for a daylight background (bright and blue), the plain colour for a room.
    CameraSky sky = CameraSky::Auto;
    // Distance haze towards the horizon's colour: clear for `fogStart` metres, then thickening by
    // `fogDensity` a metre, thinner higher up.
    float fogDensity = 0.003f;
    float fogStart = 40.0f;
    // Metres below the camera of the ground that runs under the scene to the horizon.
    float groundDepth = 3.0f;
    // Linear light is multiplied by this before the tone curve.
    float exposure = 1.0f;

    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    // Window pixels (origin top-left, y down) of a world point on a screen of the given size;
    // z is the distance in front of the camera, negative behind it.
    Vector3 worldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const;
};

} // namespace engine
