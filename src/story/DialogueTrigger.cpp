/*
 * Plays a scripted conversation and then gives the level over to play. TriggerDialogue shows the
 * first sentence with its voice and gesture; StartAllDAILOG then runs a coroutine that advances
 * the dialogue box on fixed waits and ends in HandOverToPlay. The dialogue box, the quest manager
 * and the game manager are looked up when a step needs them, and a missing one is logged.
 */
#include "story/DialogueTrigger.h"

#include <string>

#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "common/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "story/DialogueManager.h"

namespace fh {

namespace {

// The exchange sends these quests to the work shop first.
bool HandsOverAtDeliveryPoint(int quest) { return quest >= 6 && quest <= 9; }

// A null entry is passed over, so a line without a voice source still shows its text.
void PlayVoice(const DialogueManager& box, int index) {
    if (AudioSource* voice = EntryAt(box.isvoiceovers, index, box, "DialogueManager.isvoiceovers")) voice->Play();
}

void Talk(const Ref<Animator>& character) {
    if (Animator* a = character.get()) a->SetTrigger("Talk");
}

// The live dialogue box, or null with an error line naming the step that needed it.
DialogueManager* Box(const DialogueTrigger& trigger, const char* step) {
    DialogueManager* box = DialogueManager::ins();
    if (!box) Debug::LogError(trigger.HierarchyPath() + ": no dialogue manager in the level; " + step + " is skipped");
    return box;
}

}  // namespace

DialogueTrigger::DialogueTrigger() {
    Operation("TriggerDialogue", [this] { TriggerDialogue(); });
    Operation("StartAllDAILOG", [this] { StartAllDAILOG(); });
}

DialogueTrigger* DialogueTrigger::ins() { return Registration<DialogueTrigger>::Get(); }

void DialogueTrigger::Awake() { Registration<DialogueTrigger>::Register(*this, *this); }

void DialogueTrigger::TriggerDialogue() {
    // The text and the voice look the manager up separately, so each logs its own error when there
    // is none.
    if (DialogueManager* found = FindObjectOfType<DialogueManager>()) found->StartDialogue(dialogue);
    else Debug::LogError(HierarchyPath() + ": no dialogue manager in the scene; \"" + dialogue.name + "\" is not shown");
    DialogueManager* box = Box(*this, "the first voice");
    if (!box) return;
    PlayVoice(*box, 0);
    Talk(box->PrimaryAnimator);
}

void DialogueTrigger::StartAllDAILOG() { StartCoroutine(AllDAILOG()); }

// The waits add up: the second line comes 6 s after the start, the third at 8 s, the fourth at 12
// s, the fifth at 16 s and the hand-over at 19 s. A step without a dialogue box is skipped, but
// its wait still runs, so the hand-over is reached either way.
Sequence DialogueTrigger::AllDAILOG() {
    co_await Wait(kStepWaits[0]);
    // Looked up again after each wait, since a pointer kept across a wait could outlive the
    // manager.
    if (DialogueManager* box = Box(*this, "the exchange's second line")) {
        box->DisplayNextSentence();
        PlayVoice(*box, 1);
        Talk(box->SecondaryAnimator);
    }
    co_await Wait(kStepWaits[1]);
    // This line has no voice or gesture of its own: four voice clips serve five sentences, so clip
    // 2 belongs to the fourth line and clip 3 to the fifth.
    if (DialogueManager* box = Box(*this, "the exchange's third line")) box->DisplayNextSentence();
    co_await Wait(kStepWaits[2]);
    if (DialogueManager* box = Box(*this, "the exchange's fourth line")) {
        Talk(box->PrimaryAnimator);
        PlayVoice(*box, 2);
        box->DisplayNextSentence();
    }
    co_await Wait(kStepWaits[3]);
    if (DialogueManager* box = Box(*this, "the exchange's fifth line")) {
        Talk(box->PrimaryAnimator);
        PlayVoice(*box, 3);
        box->DisplayNextSentence();
    }
    co_await Wait(kStepWaits[4]);
    HandOverToPlay();
}

void DialogueTrigger::HandOverToPlay() {
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    // Checked before anything is changed, so a failed hand-over leaves the cameras, controls and
    // characters as they were.
    if (!quests || !game) {
        Debug::LogError(HierarchyPath() + ": the level has no quest manager or game controller; "
                        "the conversation cannot hand the quest to the player");
        return;
    }
    // Quest 7, for example, gets the delivery point placed, while quests 5 and 10 get the pick-up
    // point.
    if (HandsOverAtDeliveryPoint(quests->CurrentQuest)) quests->PlaceDeliveryPoint();
    else quests->PlacePickUpPoint();
    game->SwitchToQuestVehicle(quests->GetQuestCharacter());
    Sounds::PlayTriggerSound();
    Place::Show(quests->CutSceneCamera, false);
    Place::Show(quests->CutSceneCameraDailog, false);
    if (DialogueManager* box = Box(*this, "hiding the dialogue screen")) Place::Show(box->Daillogscreen, false);
    Place::Show(game->AllControls, true);
    Place::Show(game->PlayerHUD, true);
    // A list of pointers, so the game manager's references are visited in place and not copied.
    for (const Ref<GameObject>* hidden :
         {&game->FarmOwnerPlayer, &game->FarmOwnerCamera, &game->FarmOwnerPlayerControls, &game->TruckDriverPlayer,
          &game->TruckDriverCamera, &game->TruckDriverPlayerControls, &game->BigTruckDriverPlayer,
          &game->BigTruckDriverPlayerControls, &game->BigTruckDriverCamera})
        Place::Show(*hidden, false);
}

}  // namespace fh
