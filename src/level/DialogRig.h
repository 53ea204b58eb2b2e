#pragma once

namespace fh {

// What the quest manager's character dialogue asks of a dialogue rig (the two
// cameras and two characters of a conversation). The rig component implements it;
// the quest manager finds it on the rig's object.
class IDialogRig {
public:
    virtual ~IDialogRig() = default;
    // Turns the view to the other character, who gestures a moment later.
    virtual void SwitchCamera() = 0;
    // The first character's "Talk" gesture.
    virtual void TriggerPrimaryAnimator() = 0;
};

}  // namespace fh
