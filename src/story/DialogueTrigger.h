#pragma once
#include "platform/core/Behaviour.h"
#include "story/Dialogue.h"

namespace fh {

// One conversation of the level: starts it in the dialogue box with the first
// voice and gesture, and carries the scripted exchange that plays the rest on a
// fixed timetable and then hands the quest to the player.
class DialogueTrigger : public Behaviour {
public:
    // The exchange's waits, step by step (the last step hands over).
    static constexpr float kStepWaits[] = {6, 2, 4, 4, 3};

    DialogueTrigger();

    // The last trigger created.
    static DialogueTrigger* ins();

    Dialogue dialogue;

    void Awake() override;

    void TriggerDialogue();
    // Starts the scripted exchange; it expects TriggerDialogue to have shown the
    // first sentence, and shows the four after it.
    void StartAllDAILOG();

private:
    Sequence AllDAILOG();
    void HandOverToPlay();
};

}  // namespace fh
