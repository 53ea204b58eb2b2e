/*
 * Feeds the steering input into the inherited movement and animation: FixedUpdate stores the
 * stick's value in input first, because DoFixedUpdate works from it in the same step.
 */
#include "world/BullController.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/OnScreenJoystick.h"

namespace fh {

BullController::BullController() {
    Operation("Death", [this] { Death(); });
    Operation("Kill", [this] { Kill(); });
}

void BullController::TakeDamage(float damage) {
    // The flag changes only through set_IsDead; Health reaching 0 does not set it.
    if (isDead_) return;
    Health -= damage;
}

// The bull has no death of its own: the animation's "Death" trigger is all there is.
void BullController::Death() {}

void BullController::Kill() { Debug::Log("sss"); }

void BullController::Start() {
    maxhealth = Health;
    Init();
}

Vector2 BullController::ReadStick() const {
    if (const OnScreenJoystick* stick = joystick.get()) return stick->value();
    return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
}

void BullController::FixedUpdate() {
    input = ReadStick();
    DoFixedUpdate();
}

void BullController::OnDisable() {
    input = Vector2::zero();
    if (Rigidbody* body = _rigidbody.get()) {
        const Vector3 v = body->velocity();
        // Only the sideways speed is cleared; the vertical part is kept, so a falling bull goes on
        // falling.
        body->set_velocity({0, v.y, 0});
    }
    if (Animator* anim = animator.get()) anim->SetFloat("Speed", 0.0f);
}

}  // namespace fh
