#pragma once
#include "platform/core/Math.h"

namespace fh {

// An axis-aligned box in world space: what a collider or a drawn mesh covers.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    Bounds() = default;
    Bounds(Vector3 centre, Vector3 size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    }
};

}  // namespace fh
