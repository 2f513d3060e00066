#pragma once
// A view into the scene from its object's transform, looking along its forward (+Z).
#include "engine/core/Color.hpp"
#include "engine/render/Matrix4.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::rgb8(49, 77, 121);
    bool enabled = true;

    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    // Window pixels (origin top-left, y down) of a world point on a screen of the given size;
    // z is the distance in front of the camera, negative behind it.
    Vector3 worldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const;
};

} // namespace engine
