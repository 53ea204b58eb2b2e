#pragma once
#include "level/DialogRig.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class Animator;

// A conversation's two cameras and two characters: each switch cuts to the other
// character, who gestures "Talk" a moment after the cut.
class CharacterDialogSystem : public Behaviour, public IDialogRig {
public:
    static constexpr float kTalkDelay = 4.0f;

    CharacterDialogSystem();

    Ref<GameObject> PrimaryCamera, SecondaryCamera;  // one of the two is shown
    Ref<Animator> PrimaryAnimator, SecondaryAnimator;  // trigger "Talk"

    void SwitchCamera() override;
    void TriggerPrimaryAnimator() override;
    void TriggerSecondaryAnimator();
    // A rig shown again starts on the first character.
    void OnDisable() override;
};

}  // namespace fh
