#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ContactPoint.h"

namespace fh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a collision callback receives: the other side of the touch. The pointers
// stay valid for the rest of the frame (destruction happens at its end).
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
    Transform* transform = nullptr;    // that body's transform, else the other collider's
    // Velocity of the other side relative to this one at the contact, measured
    // before the step resolved the touch (a ball landing on the ground sees +y).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    // What the step's solver pushed this side by to keep the two apart (newton
    // seconds, the sum over the contacts): how hard a hit was, whatever the masses.
    Vector3 impulse;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // A default point (and an error line) for an index outside 0..contactCount-1.
    ContactPoint GetContact(int index) const;
};

}  // namespace fh
