#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class Animator;
class Collider;
class Rigidbody;

// An animal that walks on a rigid body: it turns about its own up axis with the
// turn input, walks along its forward direction with the forward input, and
// spins on the spot when the forward input is pulled fully back.
class MoterBehaviour : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<Rigidbody> _rigidbody;
    Ref<Collider> _Collider;
    float speed = 5.0f;       // units per second at full forward input
    float turnSpeed = 30.0f;  // turns 100 × turnSpeed degrees per second at full turn input
    Vector2 input;            // x: turn -1..1, y: forward -1..1

    // Finds the animator, the rigid body and the collider on the object.
    virtual void Init();
    // One physics step of turning and walking.
    virtual void DoFixedUpdate();
    // Pulls the body's horizontal velocity towards the walking velocity.
    void ControlSpeed(float velocity);

    // Below this the stick is fully back: the animal spins instead of walking.
    static constexpr float kFullBack = -0.95f;
    static constexpr float kDegreesPerTurnSpeed = 100.0f;
};

}  // namespace fh
