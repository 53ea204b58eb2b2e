/*
 * Poses a model in code from its animator's state: a fall for "Death", a lowered head and lean for
 * "Action", a leg swing driven by speed otherwise. LateUpdate computes the angles and writes them;
 * ActionDone returns the animator from "Action" to "Move".
 */
#include "content/level/BullPose.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"

namespace fh::content::level {

namespace {
constexpr float kLegSwing = 28.0f;     // degrees either way at a run
constexpr float kChargeHead = 35.0f;
constexpr float kChargeLean = 8.0f;
constexpr float kFallSeconds = 0.6f;

void Pitch(const Ref<Transform>& t, float degrees) {
    if (Transform* tr = t.get()) tr->set_localRotation(Quaternion::Euler(degrees, 0, 0));
}
}  // namespace

BullPose::BullPose() { Operation("ActionDone", [this] { ActionDone(); }); }

// A press during the charge would charge again at once: the press is spent with it.
void BullPose::ActionDone() {
    Animator* a = animator.get();
    if (!a || a->currentState() != "Action") return;
    a->ResetTrigger("Action");
    a->Play("Move");
}

void BullPose::LateUpdate() {
    const Animator* a = animator.get();
    Transform* body = model.get();
    if (!a || !body) return;
    if (const Camera* camera = Camera::main()) {
        const Vector3 d = camera->transform()->position() - body->position();
        // Beyond this distance the last pose stays and the stride stops advancing. Without a main
        // camera the pose is still updated.
        if (d.sqrMagnitude() > kPoseDistance * kPoseDistance) return;
    }
    const std::string& state = a->currentState();
    float tilt = 0, lean = 0, headPitch = 0, swing = 0;
    if (state == "Death") {
        // Reaches 45 degrees after 0.3 s and holds at 90 from 0.6 s on.
        tilt = 90 * std::min(a->stateTime() / kFallSeconds, 1.0f);
    } else if (state == "Action") {
        headPitch = kChargeHead;
        lean = kChargeLean;
    } else {
        const float speed = a->GetFloat("Speed");
        // The phase wraps within one stride, and advancing it by speed makes faster movement step
        // faster.
        phase_ = std::fmod(phase_ + speed * kStridesPerSpeed * Time::deltaTime(), 1.0f);
        swing = std::sin(phase_ * 2 * Mathf::PI) * kLegSwing * std::min(speed, 1.0f);
    }
    // Angles a state leaves at zero are written too, which clears the previous state's pose.
    body->set_localRotation(Quaternion::Euler(lean, 0, tilt));
    Pitch(head, headPitch);
    // Legs 0 and 3 swing together, against 1 and 2.
    Pitch(legs[0], swing);
    Pitch(legs[3], swing);
    Pitch(legs[1], -swing);
    Pitch(legs[2], -swing);
}

}  // namespace fh::content::level
