/*
 * Builds the camera's view and projection matrices and chains them to place a world point in
 * window pixels.
 */
#include "engine/render/Camera.hpp"

#include "engine/scene/SceneObject.hpp"

namespace engine {

Matrix4 Camera::viewMatrix() const { return Matrix4::view(transform().position(), transform().rotation()); }

Matrix4 Camera::projectionMatrix(float aspect) const {
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    // Near 5 with far 2 becomes 5 and 5.001, so the depth range does not collapse or turn over.
    float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
    return Matrix4::perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, n, f);
}

Vector3 Camera::worldToScreenPoint(Vector3 world, int w, int h) const {
    Vector3 v = viewMatrix().transformPoint(world);
    Vector3 ndc = projectionMatrix(h > 0 ? static_cast<float>(w) / h : 1.0f).transformPoint(v);
    return {(ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h, v.z};
}

} // namespace engine
