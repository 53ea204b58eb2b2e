/*
 * Turns a character's ground speed into alternating footstep calls by adding up fractions of a
 * step each frame and calling out whenever a whole one is reached.
 */
#include "content/level/WalkStepEvents.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace fh::content::level {

namespace {
// Metres a step: about 0.8 at a stroll (1.4 m/s, near two steps a second) and
// 1.3 at a run (4 m/s, three).
constexpr float kStrideBase = 0.5f;
constexpr float kStridePerSpeed = 0.2f;
}  // namespace

float WalkStepEvents::StepsPerSecond(float metresPerSecond) {
    // Written as a negation so that NaN gives no steps too. The rate nears 5 a second at high
    // speed; 4 m/s gives 4 / 1.3, about 3.1.
    if (!(metresPerSecond > 0)) return 0.0f;
    return metresPerSecond / (kStrideBase + kStridePerSpeed * metresPerSecond);
}

void WalkStepEvents::Awake() {
    if (!mover) mover = GetComponent<CharacterMover>();
}

void WalkStepEvents::Update() {
    CharacterMover* walker = mover.get();
    if (!walker) return;
    Vector3 v = walker->velocity();
    v.y = 0;
    const float speed = v.magnitude();
    if (!walker->isGrounded() || speed < minWalkSpeed) {
        phase_ = kSetOffPhase;
        return;
    }
    phase_ += StepsPerSecond(speed) * Time::deltaTime();
    // A long frame can owe several steps; the remainder carries over, so the rhythm does not
    // depend on the frame rate.
    while (phase_ >= 1.0f) {
        phase_ -= 1.0f;
        ++steps_;
        Behaviour* target = receiver.get();
        if (target) target->Call(rightNext_ ? "RightFootSound" : "LeftFootSound");
        rightNext_ = !rightNext_;
    }
}

}  // namespace fh::content::level
