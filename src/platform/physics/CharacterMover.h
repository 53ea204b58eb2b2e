#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class CapsuleCollider;
class PhysicsWorld;
class Rigidbody;

// Walking on foot: an upright capsule on a kinematic body that walks forward
// and turns, slides along walls instead of passing through solid colliders,
// steps onto ledges up to stepOffset, keeps its feet on the ground (a ray
// down) and falls where there is none. The object's origin is at the feet.
// It adds its capsule and body when the object has none.
//
// Input: SetInput() from code, or with useInputAxes the "Vertical" (walk) and
// "Horizontal" (turn) axes, read every physics step.
class CharacterMover final : public Component {
public:
    float speed = 4.0f;        // metres per second at full forward input
    float turnRate = 120.0f;   // degrees per second at full turn input
    float radius = 0.35f;      // capsule, used when the mover makes its own
    float height = 1.8f;
    float stepOffset = 0.3f;   // ledges this high are stepped onto
    float groundSnap = 0.3f;   // ground this far below the feet still holds the mover (slopes, kerbs)
    bool useInputAxes = false;

    // forward -1..1 (negative walks backwards), turn -1..1 (positive turns right).
    void SetInput(float forward, float turn);
    bool isGrounded() const { return grounded_; }
    // Velocity over the last physics step.
    Vector3 velocity() const { return velocity_; }

    void Awake() override;
    void FixedUpdate() override;

private:
    struct Shape {
        float radius, height, bottom;  // bottom: capsule start above the feet
    };
    Shape CurrentShape() const;
    Vector3 Slide(PhysicsWorld& world, Vector3 feet, Vector3 move, const Shape& shape) const;
    Vector3 Settle(PhysicsWorld& world, Vector3 feet, float dt);

    Ref<Rigidbody> body_;
    Ref<CapsuleCollider> capsule_;
    float forward_ = 0, turn_ = 0;
    float fallSpeed_ = 0;
    bool grounded_ = false;
    Vector3 velocity_;
};

}  // namespace fh
