#include "world/CharacterNavigationController.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace fh {

namespace {
constexpr float kAtDestination = 0.00001f;
constexpr float kSlowStartBlend = 0.125f;  // of the way from the starting to the full speed
}  // namespace

void CharacterNavigationController::Awake() { _StopToMaxSpeedAccelerationDelay = StopToMaxSpeedAccelaerationDelay; }

void CharacterNavigationController::Update() {
    if (!EngineRunning || HurdleAhead) return;
    Transform* t = transform();
    const Vector3 position = t->position();
    // Standing on the destination itself is an arrival too: a respawned copy is
    // put exactly on the point it is sent to, and must move on from there.
    if ((Destination - position).sqrMagnitude() < kAtDestination * kAtDestination) {
        ReachedDestination = true;
        return;
    }
    Vector3 ahead = Destination - position;
    ahead.y = 0;  // planned on the ground
    const float distance = ahead.magnitude();
    if (distance < StopDistance || distance == 0) {
        ReachedDestination = true;
        return;
    }
    ReachedDestination = false;
    const float dt = Time::deltaTime();
    const Quaternion facing = Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(ahead), RotationSpeed * dt);
    // Turned and moved in one go: the car's parts below are marked moved once a frame, not twice.
    t->SetPositionAndRotation(position + facing * Vector3::forward() * (CurrentSpeed() * dt), facing);
}

// The speed of this frame's step; a slow start counts its frames down here.
float CharacterNavigationController::CurrentSpeed() {
    if (!Stopped) return MovementSpeed;
    const float speed = StartingSpeed + kSlowStartBlend * (MovementSpeed - StartingSpeed);
    if (--StopToMaxSpeedAccelaerationDelay <= 0) Stopped = false;
    return speed;
}

void CharacterNavigationController::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) MovementSpeed = 0;
}

void CharacterNavigationController::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) MovementSpeed = kSpeedAfterPlayerLeft;
}

void CharacterNavigationController::SetDestination(Vector3 value) {
    Destination = value;
    ReachedDestination = false;
}

void CharacterNavigationController::Brakes() {
    Stopped = true;
    ResetAccelerationDelay();
}

void CharacterNavigationController::ResetAccelerationDelay() {
    StopToMaxSpeedAccelaerationDelay = _StopToMaxSpeedAccelerationDelay;
}

void CharacterNavigationController::KillPower() { EngineRunning = false; }

void CharacterNavigationController::RestartPower() {
    EngineRunning = true;
    HurdleAhead = false;
    Stopped = false;
    ResetAccelerationDelay();
}

}  // namespace fh
