#pragma once
#include <string>

#include "platform/core/Math.h"

namespace fh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The result of a ray or shape cast. The pointers stay valid for the rest of the
// frame (destruction happens at its end); hold a Ref to keep one longer.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, if any
    Transform* transform = nullptr;    // that body's transform, else the collider's

    // Tag of the collider's object ("Untagged" for an empty hit).
    const std::string& tag() const;
};

}  // namespace fh
