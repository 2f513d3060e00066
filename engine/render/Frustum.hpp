#pragma once
// The six planes of a view-projection (a camera's, or the sun's shadow box), for culling boxes.
#include <cmath>

#include "engine/render/Matrix4.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

// The world box around a local box under an affine matrix.
inline Bounds transformBounds(const Bounds& b, const Matrix4& m) {
    Vector3 c = b.center(), e = b.size() * 0.5f;
    Vector3 wc{m.at(0, 0) * c.x + m.at(0, 1) * c.y + m.at(0, 2) * c.z + m.at(0, 3),
               m.at(1, 0) * c.x + m.at(1, 1) * c.y + m.at(1, 2) * c.z + m.at(1, 3),
               m.at(2, 0) * c.x + m.at(2, 1) * c.y + m.at(2, 2) * c.z + m.at(2, 3)};
    Vector3 we{std::fabs(m.at(0, 0)) * e.x + std::fabs(m.at(0, 1)) * e.y + std::fabs(m.at(0, 2)) * e.z,
               std::fabs(m.at(1, 0)) * e.x + std::fabs(m.at(1, 1)) * e.y + std::fabs(m.at(1, 2)) * e.z,
               std::fabs(m.at(2, 0)) * e.x + std::fabs(m.at(2, 1)) * e.y + std::fabs(m.at(2, 2)) * e.z};
    return {wc - we, wc + we};
}

struct Frustum {
    float plane[6][4] = {}; // a, b, c, d with a x + b y + c z + d >= 0 inside

    // Left, right, bottom, top, near and far of clip space -1..1, as planes in the matrix's input space.
    static Frustum of(const Matrix4& viewProj) {
        Frustum f;
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 == 0 ? 1.0f : -1.0f;
            float len = 0;
            for (int k = 0; k < 4; ++k) f.plane[i][k] = viewProj.at(3, k) + sign * viewProj.at(axis, k);
            len = std::sqrt(f.plane[i][0] * f.plane[i][0] + f.plane[i][1] * f.plane[i][1] +
                            f.plane[i][2] * f.plane[i][2]);
            if (len > 0)
                for (float& v : f.plane[i]) v /= len;
        }
        return f;
    }

    // False only when the box lies wholly outside one plane: boxes that merely straddle a corner
    // are drawn, which costs little.
    bool touches(const Bounds& b) const {
        Vector3 c = b.center(), e = b.size() * 0.5f;
        for (const auto& p : plane) {
            float dist = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
            float reach = std::fabs(p[0]) * e.x + std::fabs(p[1]) * e.y + std::fabs(p[2]) * e.z;
            if (dist + reach < 0) return false;
        }
        return true;
    }
};

} // namespace engine
