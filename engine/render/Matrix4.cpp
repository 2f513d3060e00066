/*
 * Builds and applies the transforms that take a point from local space through world and view
 * space to clip space. Each builder starts from the identity a default Matrix4 holds and
 * overwrites only the cells it needs. Vectors are columns, so the right-hand factor of a product
 * acts first: projection * view * model.
 */
#include "engine/render/Matrix4.hpp"

#include <cmath>

namespace engine {

Matrix4 Matrix4::translation(Vector3 t) {
    Matrix4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// The columns of a rotation matrix are the images of the three axes, so turning each axis by q
// gives the matrix directly.
Matrix4 Matrix4::rotation(Quaternion q) {
    Matrix4 r;
    Vector3 cx = q * Vector3::right(), cy = q * Vector3::up(), cz = q * Vector3::forward();
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = cx[i];
        r.at(i, 1) = cy[i];
        r.at(i, 2) = cz[i];
    }
    return r;
}

Matrix4 Matrix4::scale(Vector3 s) {
    Matrix4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// Scaling the columns of the rotation equals multiplying by a scale matrix on the right, without
// the full product.
Matrix4 Matrix4::trs(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4 r = rotation(q);
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) *= s.x;
        r.at(i, 1) *= s.y;
        r.at(i, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::view(Vector3 eye, Quaternion rot) {
    // The transpose of a rotation is its inverse.
    Matrix4 r;
    Vector3 axes[3] = {rot * Vector3::right(), rot * Vector3::up(), rot * Vector3::forward()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) r.at(row, col) = axes[row][col];
        // The eye must land on the origin: an unturned eye at z = -10 gives 10 here, so the world
        // origin lies at depth 10.
        r.at(row, 3) = -Vector3::dot(axes[row], eye);
    }
    return r;
}

Matrix4 Matrix4::perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4 r;
    float t = 1.0f / std::tan(fovYDeg * math::Deg2Rad * 0.5f);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // With n = 1 and f = 3 these cells are 2 and -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 /
    // 3 = 1. Equal n and f would divide by zero.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // Copies view depth into w for the later divide; the identity's 1 in the corner must go, or it
    // would add to that depth.
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

Matrix4 Matrix4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4 r;
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    // The offsets centre the box: l = 0 and rt = 10 give scale 0.2 and offset -1, so 0 maps to -1
    // and 10 to 1.
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vector3 Matrix4::transformPoint(Vector3 p) const {
    float v[4];
    for (int row = 0; row < 4; ++row) v[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    // Keeps the divide finite when w is almost zero. A negative w passes through, so a point
    // behind a perspective camera comes out mirrored.
    float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1e-12f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

// The result is not normalised: any scale in the matrix changes its length.
Vector3 Matrix4::transformDirection(Vector3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

} // namespace engine
