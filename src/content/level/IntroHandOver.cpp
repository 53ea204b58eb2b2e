#include "content/level/IntroHandOver.h"

#include <string>

#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/MapScreen.h"
#include "level/QuestManager.h"
#include "level/RouteTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "story/CharacterDialogSystem.h"
#include "story/DialogueManager.h"
#include "story/DialogueTrigger.h"

namespace fh::content::level {

namespace {

constexpr int kLastShot = 2;

// The on-foot driver of a quest character and what comes with it.
struct OnFoot {
    Ref<GameObject> GameManager::*player;
    Ref<GameObject> GameManager::*camera;
    Ref<GameObject> GameManager::*controls;
};

const OnFoot* DriverOf(int character) {
    static const OnFoot drivers[] = {
        {&GameManager::TruckDriverPlayer, &GameManager::TruckDriverCamera, &GameManager::TruckDriverPlayerControls},
        {&GameManager::BigTruckDriverPlayer, &GameManager::BigTruckDriverCamera,
         &GameManager::BigTruckDriverPlayerControls},
        {&GameManager::HelicopterPilotPlayer, &GameManager::HelicopterPilotCamera,
         &GameManager::HelicopterPilotPlayerControls},
    };
    return character >= 0 && character <= 2 ? &drivers[character] : nullptr;
}

}  // namespace

IntroHandOver::IntroHandOver() {
    Operation("ContinueAfterLine", [this] { ContinueAfterLine(); });
    Operation("ShowDrivingControls", [this] { ShowDrivingControls(); });
}

// The quest record without the quest manager's error line: asked every frame.
JobStats* IntroHandOver::CurrentQuest() const {
    QuestManager* quests = QuestManager::Instance();
    if (!quests || quests->CurrentQuest < 0 || quests->CurrentQuest >= static_cast<int>(quests->Jobs.size()))
        return nullptr;
    return quests->Jobs[static_cast<std::size_t>(quests->CurrentQuest)].get();
}

// The quest manager hides the last shot only when it hands the quest to the
// player, so its going from shown to hidden is the end of the shots.
void IntroHandOver::Update() {
    JobStats* job = CurrentQuest();
    GameObject* shot = job && job->CutscenePoints.size() > kLastShot ? job->CutscenePoints[kLastShot].get() : nullptr;
    bool shown = shot && shot->activeSelf();
    bool ended = shot && shot == watchedShot_.get() && shotShown_ && !shown;
    watchedShot_ = shot;
    shotShown_ = shown;
    if (ended) ShotsEnded(*job);
    // The exchange hides the dialogue screen when it hands over; the rig goes with it.
    if (stage_ == Stage::Conversation) {
        DialogueManager* box = dialogueBox.get();
        GameObject* screen = box ? box->Daillogscreen.get() : nullptr;
        if (!screen || !screen->activeSelf()) {
            Place::Show(rig_, false);
            stage_ = Stage::Idle;
        }
    }
}

// The last subtitle has been read; the talk that follows has its own box.
void IntroHandOver::ShotsEnded(JobStats& job) {
    if (QuestManager* quests = QuestManager::Instance()) Place::Show(quests->CutsceneSubtitleBox, false);
    switch (job.QuestOpening) {
        case JobStats::kOpensWithPhoneCall: OpenCharacterDialogue(job); break;
        case JobStats::kOpensAtStartCutsceneVolume: StartConversation(job); break;
        default: break;
    }
}

GameObject* IntroHandOver::RigOfQuest() const {
    QuestManager* quests = QuestManager::Instance();
    if (!quests) return nullptr;
    switch (quests->GetQuestCharacter()) {
        case 0: return quests->TruckDriverDialogSystem.get();
        case 1: return quests->BigTruckDriverDialogSystem.get();
        case 2: return quests->HelicopterPilotDialogSystem.get();
        default: return nullptr;
    }
}

// The rig stands where the driver was put; the driver itself waits out of
// sight until the talk is over.
void IntroHandOver::OpenCharacterDialogue(JobStats& job) {
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    const OnFoot* driver = DriverOf(job.QuestCharacter);
    if (!quests || !game || !driver) return;
    rig_ = RigOfQuest();
    Place::PositionRotation(job.CharacterStartingPlace, rig_);
    Place::Show(game->*driver->player, false);
    quests->ActivateCharacterDialogSequence();
    quests->IntitiateDialogBox();
    quests->IntiateCharacterAnimation();
    stage_ = Stage::CharacterDialogue;
}

void IntroHandOver::ContinueAfterLine() {
    QuestManager* quests = QuestManager::Instance();
    JobStats* job = CurrentQuest();
    if (stage_ != Stage::CharacterDialogue || !quests || !job) return;
    // The quest manager has moved on a line; lines are left to show.
    if (quests->CurrentDialog < job->NumberOfDialogs) return;
    PutDriverOnFoot();
}

void IntroHandOver::PutDriverOnFoot() {
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    JobStats* job = CurrentQuest();
    const OnFoot* driver = job ? DriverOf(job->QuestCharacter) : nullptr;
    if (!quests || !game || !driver) return;
    // The continue button too: the next quest's dialogue brings it up 2 s into its first line.
    for (const Ref<GameObject>* hidden :
         {&quests->CharacterDialogBox, &quests->CharacterDialogBoxContinueButton, &quests->CurrentCharacterDialogSystem,
          &quests->CutSceneCamera, &quests->CutSceneCameraDailog})
        Place::Show(*hidden, false);
    for (Ref<GameObject> GameManager::*shown : {driver->player, driver->camera, driver->controls})
        Place::Show(game->*shown, true);
    Place::Show(game->AllControls, true);
    game->ActivePlayer = game->*driver->player;
    // The map follows whoever the player is now.
    if (IMapScreen* map = game->MapInterface.get()) {
        GameObject* camera = (game->*driver->camera).get();
        map->set_player(game->ActivePlayer.get());
        map->set_camera(camera ? camera->GetComponentInChildren<Camera>(true) : nullptr);
    }
    Place::Show(quests->VehicleEntryPoint, true);
    RouteTarget::SetEnd(game->MapTarget, quests->VehicleEntryPoint.get());
    game->MapNavigationActive = true;
    stage_ = Stage::WalkingToVehicle;
}

// The volume's own component switches vehicle in the same callback; what is
// hidden here waits for a later frame, so no collider goes mid-callback.
void IntroHandOver::DriverReachedVehicle() {
    if (stage_ != Stage::WalkingToVehicle) return;
    stage_ = Stage::Idle;
    Invoke("ShowDrivingControls", 0.0f);
}

void IntroHandOver::ShowDrivingControls() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    for (const Ref<GameObject>* hidden :
         {&game->FarmOwnerPlayer, &game->FarmOwnerCamera, &game->FarmOwnerPlayerControls, &game->TruckDriverPlayer,
          &game->TruckDriverCamera, &game->TruckDriverPlayerControls, &game->BigTruckDriverPlayer,
          &game->BigTruckDriverPlayerControls, &game->BigTruckDriverCamera, &game->HelicopterPilotPlayer,
          &game->HelicopterPilotCamera, &game->HelicopterPilotPlayerControls})
        Place::Show(*hidden, false);
    Place::Show(game->AllControls, true);
    Place::Show(game->PlayerHUD, true);
}

void IntroHandOver::StartConversation(JobStats& job) {
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    DialogueManager* box = dialogueBox.get();
    if (!quests) return;
    DialogueTrigger* talk = EntryAt(Conversations, quests->CurrentQuest, *this, "IntroHandOver.Conversations");
    if (!game || !box || !talk) {
        Debug::LogError(HierarchyPath() + ": quest " + std::to_string(quests->CurrentQuest) +
                        " opens with a conversation, and the level has no " +
                        (!box ? "dialogue box" : "conversation for it") + "; the quest is not handed to the player");
        return;
    }
    rig_ = RigOfQuest();
    Place::PositionRotation(job.CharacterStartingPlace, rig_);
    Place::Show(rig_, true);
    if (const OnFoot* driver = DriverOf(job.QuestCharacter)) Place::Show(game->*driver->player, false);
    // The exchange's gestures go to the two characters of the rig in view.
    if (auto* characters = rig_ ? rig_->GetComponent<CharacterDialogSystem>() : nullptr) {
        box->PrimaryAnimator = characters->PrimaryAnimator;
        box->SecondaryAnimator = characters->SecondaryAnimator;
    }
    Place::Show(box->Daillogscreen, true);
    talk->TriggerDialogue();
    talk->StartAllDAILOG();
    stage_ = Stage::Conversation;
}

}  // namespace fh::content::level
