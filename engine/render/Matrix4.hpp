#pragma once
// 4x4 matrices for the renderer, column-major as GL reads them. Left-handed: the camera looks
// along +Z, so a perspective projection maps view depth near..far to clip depth -1..1.
#include "engine/core/Quaternion.hpp"

namespace engine {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4 identity() { return {}; }
    static Matrix4 translation(Vector3 t);
    static Matrix4 rotation(Quaternion q);
    static Matrix4 scale(Vector3 s);
    // Translation * rotation * scale: a transform's local-to-world matrix.
    static Matrix4 trs(Vector3 t, Quaternion q, Vector3 s);
    // The inverse of a rotation and translation (no scale): a camera's or light's view matrix.
    static Matrix4 view(Vector3 eye, Quaternion rotation);
    static Matrix4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 transformPoint(Vector3 p) const;     // with the divide by w
    Vector3 transformDirection(Vector3 d) const; // no translation
};

} // namespace engine
