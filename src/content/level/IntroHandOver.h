#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {
class DialogueManager;
class DialogueTrigger;
class GameObject;
class JobStats;
}  // namespace fh

namespace fh::content::level {

// The level's glue between a story intro's camera shots and play. When the
// current quest's last shot ends (the quest manager hides it as it hands the
// quest to the player), a phone quest opens its character's dialogue on the
// character's rig, and after its last line puts the player on foot as the
// driver, walking to the vehicle entry volume; a walk quest starts its
// conversation, whose scripted exchange hands over by itself.
class IntroHandOver : public Behaviour {
public:
    enum class Stage { Idle, CharacterDialogue, WalkingToVehicle, Conversation };

    IntroHandOver();

    // By quest number; set for the walk quests.
    std::vector<Ref<DialogueTrigger>> Conversations;
    Ref<DialogueManager> dialogueBox;

    Stage stage() const { return stage_; }

    // Every frame: watches the current quest's last shot.
    void Update() override;

    // The character dialogue's continue control, after the quest manager's own step.
    void ContinueAfterLine();
    // The player walked into the vehicle entry volume.
    void DriverReachedVehicle();

private:
    void ShotsEnded(JobStats& job);
    void OpenCharacterDialogue(JobStats& job);
    void StartConversation(JobStats& job);
    void PutDriverOnFoot();
    void ShowDrivingControls();
    GameObject* RigOfQuest() const;
    JobStats* CurrentQuest() const;

    Stage stage_ = Stage::Idle;
    Ref<GameObject> watchedShot_;
    bool shotShown_ = false;
    Ref<GameObject> rig_;  // the rig of the dialogue or conversation under way
};

}  // namespace fh::content::level
