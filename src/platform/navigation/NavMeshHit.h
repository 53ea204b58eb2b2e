#pragma once
#include "platform/core/Math.h"

namespace fh {

// The answer of a nearest-point query.
struct NavMeshHit {
    bool hit = false;
    // The point on the mesh; infinite in every coordinate when nothing was found.
    Vector3 position{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 normal{0, 1, 0};
    float distance = Mathf::Infinity;
    int mask = 0;  // area mask of the polygon found (1 << its area)
};

}  // namespace fh
