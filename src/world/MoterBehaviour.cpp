#include "world/MoterBehaviour.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {
// How much of the gap to the walking velocity one second closes (the fraction is capped at all of it).
constexpr float kSpeedCatchUp = 20.0f;
// A hard turn with little forward input keeps the animal walking.
constexpr float kHardTurn = 0.7f;
constexpr float kSlowForward = 0.5f;
constexpr float kHardTurnWalk = 0.5f;
}  // namespace

void MoterBehaviour::Init() {
    animator = GetComponent<Animator>();
    _rigidbody = GetComponent<Rigidbody>();
    _Collider = GetComponent<Collider>();
    if (!_rigidbody) Debug::LogError(HierarchyPath() + ": no Rigidbody on the animal: it turns but cannot walk");
}

void MoterBehaviour::DoFixedUpdate() {
    const float step = kDegreesPerTurnSpeed * turnSpeed * Time::deltaTime();
    transform()->Rotate({0, input.x * step, 0});
    if (input.y < kFullBack) transform()->Rotate({0, input.x < 0 ? -step : step, 0});
    ControlSpeed(speed);
}

void MoterBehaviour::ControlSpeed(float velocity) {
    const float dt = Time::deltaTime();
    if (dt == 0 || input.y < 0) return;  // pulled backwards it only spins
    if (std::fabs(input.y) < kSlowForward && std::fabs(input.x) > kHardTurn) input.y += kHardTurnWalk;
    Rigidbody* body = _rigidbody.get();
    if (!body) return;
    const Vector3 forward = transform()->forward() * input.y;
    const float s = velocity > 0 ? velocity : 1.0f;
    const Vector3 current = body->velocity();
    const float t = Mathf::Clamp(dt * kSpeedCatchUp, 0.0f, 1.0f);
    const float x = current.x + (forward.x * s - current.x) * t;
    const float z = current.z + (forward.z * s - current.z) * t;
    body->set_velocity({x, current.y, z});
}

}  // namespace fh
