#pragma once
#include "platform/core/Math.h"

namespace fh {

class Collider;

// One point where two colliders touch, as seen from one of them ("this").
struct ContactPoint {
    Vector3 point;             // world space, midway between the two surfaces
    Vector3 normal;            // unit length, pointing from the other collider toward this one
    float separation = 0;      // negative while the surfaces overlap
    float impulse = 0;         // newton seconds the step's solver pushed along the normal here
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace fh
