/*
 * Each fixed step moves the animal through MoterBehaviour, unless an action holds it, and then
 * sets the animator from the same input. The constructor binds the four animation methods by name,
 * so the strings must stay as they are.
 */
#include "world/AnimBehaviour.h"

#include <fmt/format.h>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

AnimBehaviour::AnimBehaviour() {
    Operation("MovemntAnim", [this] { MovemntAnim(); });
    Operation("Action", [this] { Action(); });
    Operation("AttackBullBtn", [this] { AttackBullBtn(); });
    Operation("Die", [this] { Die(); });
}

void AnimBehaviour::Init() { MoterBehaviour::Init(); }

void AnimBehaviour::DoFixedUpdate() {
    if (!IsAction) MoterBehaviour::DoFixedUpdate();
    MovemntAnim();
}

void AnimBehaviour::MovemntAnim() {
    const float m = input.magnitude();
    Debug::Log(fmt::format("input{}", m));
    Animator* anim = animator.get();
    if (anim) {
        // A deflection of 0.3 gives "Speed" 1.0, and 0.8 gives 1.9.
        if (m >= kWalkFrom && m <= kWalkTo) {
            anim->SetFloat("Speed", kWalkSpeed);
        } else if (m > kRunAbove) {
            anim->SetFloat("Speed", kRunSpeed);
        } else {
            anim->SetFloat("Speed", 0.0f);
            anim->set_speed(1.0f);
        }
    }
    if (!IsAction) return;
    // Runs on every step while IsAction is set, so the body is held still for as long as the flag
    // lasts.
    if (Rigidbody* body = _rigidbody.get()) body->set_velocity(Vector3::zero());
    if (anim) anim->SetTrigger("Action");
}

void AnimBehaviour::Action() {
    if (Animator* anim = animator.get()) anim->SetTrigger("Action");
}

void AnimBehaviour::AttackBullBtn() {
    // IsAction is left alone, so the next fixed step moves the animal from its input again.
    if (Rigidbody* body = _rigidbody.get()) body->set_velocity(Vector3::zero());
    Action();
}

void AnimBehaviour::Die() {
    if (Animator* anim = animator.get()) anim->SetTrigger("Death");
}

}  // namespace fh
