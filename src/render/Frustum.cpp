#include "render/Frustum.h"

namespace fh::render {

Frustum::Frustum(const Mat4& vp) {
    // Each plane is the last row plus or minus one of the others (clip space
    // -w <= x, y, z <= w), normalised so distances come out in world units.
    int i = 0;
    for (int row = 0; row < 3; ++row)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
                      vp.at(3, 2) + sign * vp.at(row, 2)};
            float d = vp.at(3, 3) + sign * vp.at(row, 3);
            float len = n.magnitude();
            if (len > 1e-12f) {
                n = n / len;
                d /= len;
            }
            planes_[static_cast<size_t>(i++)] = {n, d};
        }
}

bool Frustum::Intersects(Vector3 centre, float radius) const {
    for (const Plane& p : planes_)
        if (Vector3::Dot(p.n, centre) + p.d < -radius) return false;
    return true;
}

}  // namespace fh::render
