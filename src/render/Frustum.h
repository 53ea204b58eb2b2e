#pragma once
#include <array>

#include "render/Matrix.h"

namespace fh::render {

// The six planes of a view-projection, for sphere tests in world space.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one plane.
    bool Intersects(Vector3 centre, float radius) const;

private:
    struct Plane {
        Vector3 n;
        float d;
    };
    std::array<Plane, 6> planes_{};
};

}  // namespace fh::render
