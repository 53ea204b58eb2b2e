/*
 * Works out the arm and head pose afresh each frame from the animator's state and state time, so
 * the gesture keeps no timer of its own.
 */
#include "content/level/TalkGesture.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace fh::content::level {

namespace {
void Turn(const Ref<GameObject>& part, Vector3 euler) {
    if (GameObject* go = part.get()) go->transform()->set_localEulerAngles(euler);
}
}  // namespace

void TalkGesture::LateUpdate() {
    Animator* a = animator.get();
    if (!a) return;
    if (a->currentState() != "Talk" || a->stateTime() >= kSeconds) {
        if (a->currentState() == "Talk") a->Play("Idle");
        Turn(arm, {});
        Turn(head, {});
        return;
    }
    // One and a half swings a second: a sixth of a second in, swing peaks at 1, putting the arm at
    // -75 degrees and the head at 8.
    const float swing = std::sin(a->stateTime() * 2 * Mathf::PI * 1.5f);
    Turn(arm, {-50 - 25 * swing, 0, 0});
    Turn(head, {8 * swing, 0, 0});
}

}  // namespace fh::content::level
