/*
 * Cuts a conversation between two cameras and has the character cut to gesture after a delay.
 * SwitchCamera reads the primary camera's own active state instead of keeping a flag, so hiding
 * the rig, which puts the primary back, also resets whose turn is next.
 */
#include "story/CharacterDialogSystem.h"

#include "common/Placement.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace fh {

namespace {
void Talk(const Ref<Animator>& character) {
    if (Animator* a = character.get()) a->SetTrigger("Talk");
}
}  // namespace

CharacterDialogSystem::CharacterDialogSystem() {
    Operation("SwitchCamera", [this] { SwitchCamera(); });
    Operation("TriggerPrimaryAnimator", [this] { TriggerPrimaryAnimator(); });
    Operation("TriggerSecondaryAnimator", [this] { TriggerSecondaryAnimator(); });
}

// A later switch does not cancel the gesture scheduled by an earlier one.
void CharacterDialogSystem::SwitchCamera() {
    GameObject* primary = PrimaryCamera.get();
    // A missing or hidden primary camera takes the second branch, which returns to the primary
    // view.
    if (primary && primary->activeSelf()) {
        Place::Show(SecondaryCamera, true);
        Place::Show(PrimaryCamera, false);
        // Found by the name registered in the constructor, so the two strings must match.
        Invoke("TriggerSecondaryAnimator", kTalkDelay);
        return;
    }
    Place::Show(PrimaryCamera, true);
    Place::Show(SecondaryCamera, false);
    Invoke("TriggerPrimaryAnimator", kTalkDelay);
}

void CharacterDialogSystem::TriggerPrimaryAnimator() { Talk(PrimaryAnimator); }

void CharacterDialogSystem::TriggerSecondaryAnimator() { Talk(SecondaryAnimator); }

void CharacterDialogSystem::OnDisable() {
    Place::Show(PrimaryCamera, true);
    Place::Show(SecondaryCamera, false);
}

}  // namespace fh
