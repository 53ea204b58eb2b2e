#pragma once
#include <string_view>
#include <vector>

#include "level/JobStats.h"
#include "level/QuestIntro.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace fh {

// The level's quest sequencer: takes the quest number from the level chosen in the
// menu, places each stage's target at the quest's markers and aims the route at
// it, runs the pick-up cutscene and the completion, pays the prize and moves on.
class QuestManager : public Behaviour, public IQuestIntro {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    QuestManager();

    // The live quest manager; the last created wins.
    static QuestManager* Instance();

    float FirstQuestTime = 0;  // a time allowance nothing counts down
    float _FirstQuestTime = 0;
    bool TimeStop = false;
    int CurrentQuest = 0;  // index into Jobs
    int CurrentSubtitle = 0;
    Ref<GameObject> PhoneScreen, CallScreen, DialogueScreen, JobScreen;
    Ref<Text> QuestDialogText;
    std::vector<Ref<JobStats>> Jobs;  // the quest list
    Ref<JobStats> Jobss;
    Ref<GameObject> questonecuts;
    Ref<GameObject> TruckDriverInteractable, BigTruckDriverInteractable, HelicopterDriverInteractable;
    Ref<GameObject> VehicleEntryPoint;
    Ref<GameObject> PickUpPoint;
    Ref<GameObject> DropOffPoint;  // also the return point
    Ref<GameObject> DeliveryPoint;
    std::vector<Ref<GameObject>> AnimalDecoys;  // the animal waiting at the pick-up, by animal type
    Ref<GameObject> QuestInstructionBox;
    Ref<Text> QuestInstructionText;
    Ref<GameObject> CurrentInteractableCharacter;
    Ref<GameObject> CharacterDialogBox, CharacterDialogBoxContinueButton;
    Ref<Text> CharacterDialogText;
    Ref<GameObject> CharacterDialogSystem;
    Ref<GameObject> CurrentCharacterDialogSystem;
    Ref<GameObject> TruckDriverDialogSystem, BigTruckDriverDialogSystem, HelicopterPilotDialogSystem;
    Ref<GameObject> CutSceneCamera, CutSceneCameraDailog;
    Ref<GameObject> CutsceneSubtitleBox;
    Ref<Text> CutsceneSubtitleText;
    Ref<GameObject> Fader;
    Ref<GameObject> Faderpickanimals;
    Ref<Animator> truckbackdoor, truckbackdoorA;  // bools "up" and "down"
    Ref<GameObject> completepannel;
    Ref<GameObject> pickuppannel;
    Ref<GameObject> pickuppanneltypershop;
    bool OnQuest = false;
    int CurrentDialog = 0;
    Ref<GameObject> traffic;
    Ref<GameObject> startpannel;
    Ref<GameObject> startengine;
    Ref<GameObject> controller;
    Ref<GameObject> isloadnext;
    std::vector<Ref<GameObject>> homee;  // the completion panel's end-of-sequence controls

    // Creation: publishes the quest manager and checks the quest list.
    void Awake() override;
    // Start: "Game_Playv37", then the level-start panel.
    void Start() override;

    void play();
    void luncher();
    void RestartQuestTimer();

    void PlacePickUpPoint();
    void PlaceDropOffPoint();
    void PlaceDeliveryPoint();
    void PlaceReturnPoint();
    void PlaceVehiclePoint();
    // The current quest's type and character; -1 (neither) when there is no quest record.
    int GetQuestType() const;
    int GetQuestCharacter() const;

    void LaunchPickUpCutscene();
    void DeactivatePickUpCutScene();
    void Pickuppopuppannel();
    void Pickuppopuppanneltyershop();

    void ActivateCompletionFader();
    void Coomplete();
    void CompleteQuest();
    void Next();
    void COmpletepannel();
    void UpdateQuestData();
    void DeactivateQuestInstructionBox();
    void DeactivateQuestObjects();

    // The quest intro: phone, jobs board, start cutscene, three camera shots.
    void LaunchPhoneScreen();
    void ShowJobScreen();
    void ShowDialogueScreen();
    void ContinueDialogScreen();
    void RestoreQuestScreen();
    void Oncutscen();
    void MainCutScenclose();
    void ActivateSubtitleBox();
    void MoveToSecondCamera();
    void MoveToThirdCamera();
    void TurnOnQuestCharacter();
    void SnapToPlayableCharacter();
    // The quest character's dialogue, a line at a time.
    void ActivateCharacterDialogSequence();
    void IntitiateDialogBox();
    void ActivateContinueButton();
    void ContinueCharacterDialogs();
    void ChangeDialogs();
    void IntiateCharacterAnimation();
    void ResetQuestData() override;

    // The current quest's record, or null (with an error line) when the quest
    // number has none.
    JobStats* Quest() const;

private:
    int QuestNumberForLevel(int level) const;
    void LogQuestEvent(std::string_view name) const;
    void SetInstruction(std::string_view text);
    void AimRouteAt(GameObject* target);
    void HideWaitingAnimals();
    void ShowShot(int shot, bool on);
    void ScheduleShot(int shot, std::string_view next);
    void SetSubtitle(int index);
    void SetDialogLine(int index);
    GameObject* DialogRigFor(int character) const;
};

}  // namespace fh
