/*
 * Runs a quest from level launch through intro, pick-up and drop-off to completion, then moves on
 * to the next. The steps share CurrentQuest, which luncher sets from the chosen level, and look up
 * its record through Quest(), mostly leaving out their work when there is none. Many steps follow
 * each other by name: the constructor registers the operations and Invoke schedules them after a
 * delay. The intro is a chain of three camera shots that ends by placing the vehicle point.
 * Completion raises the level, pays the prize, advances the quest and opens the start panel again.
 */
#include "level/QuestManager.h"

#include <climits>
#include <string>

#include "ads/AdService.h"
#include "ads/AnalyticsEvents.h"
#include "ads/AnalyticsLogger.h"
#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "level/DialogRig.h"
#include "level/GameManager.h"
#include "level/GameStart.h"
#include "level/LevelSelection.h"
#include "level/QuestContentCheck.h"
#include "level/SCOREMANAGER.h"
#include "common/SoundManager.h"
#include "level/TargetRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/animation/CameraRig.h"
#include "platform/animation/VirtualCamera.h"
#include "platform/physics/Rigidbody.h"
#include "startup/EconomyManager.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

// Compared with the quest's position in the list, counted from 0: quest 10 skips the cutscene and
// quest 11 plays it.
constexpr int kFirstQuestWithPickUpCutscene = 11;
constexpr float kCompletionPanelDelay = 1.5f;
// Used for both the message box and the quest points, so the \"Job Completed!\" text is due to
// close at the same time as the points are hidden.
constexpr float kQuestObjectsHideDelay = 1.0f;
constexpr float kContinueButtonDelay = 2.0f;
constexpr float kNextDialogLineDelay = 5.0f;
constexpr float kCutsceneBlendTime = 3.0f;
// The shots of the quest intro and the operation that ends each.
constexpr const char* kAfterShot[] = {"MoveToSecondCamera", "MoveToThirdCamera", "SnapToPlayableCharacter"};

// The interface is not itself a component type, so the components are searched with a cast and the
// first match is used. The result is null for a null object or one without a dialogue rig.
IDialogRig* RigOn(GameObject* rig) {
    if (!rig) return nullptr;
    for (Component* c : rig->GetComponents<Component>())
        if (auto* dialog = dynamic_cast<IDialogRig*>(c)) return dialog;
    return nullptr;
}

}  // namespace

// The names are the link between steps: each string given to Invoke, including those in
// kAfterShot, has to match one registered here. Renaming a method is harmless to the chain, but
// changing its string means changing the callers' strings as well.
QuestManager::QuestManager() {
    Operation("play", [this] { play(); });
    Operation("luncher", [this] { luncher(); });
    Operation("RestartQuestTimer", [this] { RestartQuestTimer(); });
    Operation("PlacePickUpPoint", [this] { PlacePickUpPoint(); });
    Operation("PlaceDropOffPoint", [this] { PlaceDropOffPoint(); });
    Operation("PlaceDeliveryPoint", [this] { PlaceDeliveryPoint(); });
    Operation("PlaceReturnPoint", [this] { PlaceReturnPoint(); });
    Operation("PlaceVehiclePoint", [this] { PlaceVehiclePoint(); });
    Operation("LaunchPickUpCutscene", [this] { LaunchPickUpCutscene(); });
    Operation("DeactivatePickUpCutScene", [this] { DeactivatePickUpCutScene(); });
    Operation("Pickuppopuppannel", [this] { Pickuppopuppannel(); });
    Operation("Pickuppopuppanneltyershop", [this] { Pickuppopuppanneltyershop(); });
    Operation("ActivateCompletionFader", [this] { ActivateCompletionFader(); });
    Operation("Coomplete", [this] { Coomplete(); });
    Operation("CompleteQuest", [this] { CompleteQuest(); });
    Operation("Next", [this] { Next(); });
    Operation("COmpletepannel", [this] { COmpletepannel(); });
    Operation("UpdateQuestData", [this] { UpdateQuestData(); });
    Operation("DeactivateQuestInstructionBox", [this] { DeactivateQuestInstructionBox(); });
    Operation("DeactivateQuestObjects", [this] { DeactivateQuestObjects(); });
    Operation("LaunchPhoneScreen", [this] { LaunchPhoneScreen(); });
    Operation("ShowJobScreen", [this] { ShowJobScreen(); });
    Operation("ShowDialogueScreen", [this] { ShowDialogueScreen(); });
    Operation("ContinueDialogScreen", [this] { ContinueDialogScreen(); });
    Operation("RestoreQuestScreen", [this] { RestoreQuestScreen(); });
    Operation("Oncutscen", [this] { Oncutscen(); });
    Operation("MainCutScenclose", [this] { MainCutScenclose(); });
    Operation("ActivateSubtitleBox", [this] { ActivateSubtitleBox(); });
    Operation("MoveToSecondCamera", [this] { MoveToSecondCamera(); });
    Operation("MoveToThirdCamera", [this] { MoveToThirdCamera(); });
    Operation("TurnOnQuestCharacter", [this] { TurnOnQuestCharacter(); });
    Operation("SnapToPlayableCharacter", [this] { SnapToPlayableCharacter(); });
    Operation("ActivateCharacterDialogSequence", [this] { ActivateCharacterDialogSequence(); });
    Operation("IntitiateDialogBox", [this] { IntitiateDialogBox(); });
    Operation("ActivateContinueButton", [this] { ActivateContinueButton(); });
    Operation("ContinueCharacterDialogs", [this] { ContinueCharacterDialogs(); });
    Operation("ChangeDialogs", [this] { ChangeDialogs(); });
    Operation("IntiateCharacterAnimation", [this] { IntiateCharacterAnimation(); });
    Operation("ResetQuestData", [this] { ResetQuestData(); });
}

QuestManager* QuestManager::Instance() { return Registration<QuestManager>::Get(); }

// Registers the same object twice, as the quest manager and as the quest intro, so the reset
// requested through QuestIntro arrives here. The fault counts from the content checks are not
// used, so a faulty list is logged but does not stop the scene.
void QuestManager::Awake() {
    Registration<QuestManager>::Register(*this, *this);
    QuestIntro::Register(*this, *this);
    QuestContent::CheckQuestManager(*this);
    // Whichever of the two controllers is created second checks the pair.
    if (GameManager* game = GameManager::Instance()) QuestContent::CheckGameController(*this, *game);
}

void QuestManager::Start() {
    AnalyticsLogger::Instance()->LogEvent(events::Game_Playv37);
    play();
}

// ---- level launch

void QuestManager::play() { Place::Show(startpannel, true); }

void QuestManager::luncher() {
    // Has to come before the steps that read the quest's record, since Quest() looks it up by this
    // number.
    CurrentQuest = QuestNumberForLevel(LevelSelection::currentlevel());
    // Keeps the starting time so that RestartQuestTimer can put it back; a restart therefore
    // relies on luncher having run first.
    _FirstQuestTime = FirstQuestTime;
    Place::Show(QuestInstructionBox, true);
    Place::Show(startengine, true);
}

// Level numbers keep rising past the end of the list; the list then starts over,
// as the stored quest number does.
int QuestManager::QuestNumberForLevel(int level) const {
    int count = static_cast<int>(Jobs.size());
    if (level >= 0 && level < count) return level;
    if (count == 0) {
        Debug::LogError(HierarchyPath() + ": QuestManager.Jobs is empty; level " + std::to_string(level) +
                        " has no quest");
        return 0;
    }
    // The count cannot be zero here, because the empty list has already returned. With 20 quests,
    // level 20 plays quest 0 and level 25 plays quest 5; a negative level plays quest 0.
    int quest = level < 0 ? 0 : level % count;
    Debug::LogWarning(HierarchyPath() + ": level " + std::to_string(level) + " has no quest record (" +
                      std::to_string(count) + " in the list); quest " + std::to_string(quest) + " is played");
    return quest;
}

void QuestManager::RestartQuestTimer() {
    TimeStop = false;
    FirstQuestTime = _FirstQuestTime;
}

// Null means there is no record to work with, and callers test for it. The extra error covers only
// a number inside the list whose entry is unset, to tell that case from a number outside the list.
JobStats* QuestManager::Quest() const {
    JobStats* job = EntryAt(Jobs, CurrentQuest, *this, "QuestManager.Jobs");
    if (!job && CurrentQuest >= 0 && CurrentQuest < static_cast<int>(Jobs.size()))
        Debug::LogError(HierarchyPath() + ": QuestManager.Jobs[" + std::to_string(CurrentQuest) + "] is not set");
    return job;
}

// The -1 for a missing record matches neither type 0 nor type 1, so Pickuppopuppannel then places
// no target.
int QuestManager::GetQuestType() const {
    const JobStats* job = Quest();
    return job ? job->QuestType : -1;
}

// The -1 for a missing record falls outside 0 to 2, so ActivateCharacterDialogSequence leaves the
// dialogue rigs alone.
int QuestManager::GetQuestCharacter() const {
    const JobStats* job = Quest();
    return job ? job->QuestCharacter : -1;
}

void QuestManager::LogQuestEvent(std::string_view name) const {
    AnalyticsLogger::Instance()->LogEvent(events::ForQuest(name, CurrentQuest));
}

void QuestManager::SetInstruction(std::string_view text) {
    if (Text* t = QuestInstructionText.get()) t->set_text(std::string(text));
}

// Sets the route's end and switches navigation on together. ContinueDialogScreen switches it off
// for the intro, and the next placing step that aims the route brings it back.
void QuestManager::AimRouteAt(GameObject* target) {
    GameManager* game = GameManager::Instance();
    if (!game) {
        Debug::LogError(HierarchyPath() + ": no game controller; the route is not aimed");
        return;
    }
    RouteTarget::SetEnd(game->MapTarget, target);
    game->MapNavigationActive = true;
}

// Hides the whole list, so the caller need not know which animal was showing.
void QuestManager::HideWaitingAnimals() {
    for (auto& decoy : AnimalDecoys) Place::Show(decoy, false);
}

// ---- placing targets

void QuestManager::PlacePickUpPoint() {
    JobStats* job = Quest();
    if (!job) return;
    // The same pick-up object serves all quests, so it first takes this record's place and is
    // shown afterwards.
    Place::PositionRotationScale(job->PickUpPosition, PickUpPoint);
    Place::Show(PickUpPoint, true);
    AimRouteAt(PickUpPoint.get());
    GameManager* game = GameManager::Instance();
    if (game && TargetRules::HelicopterPointerQuest(CurrentQuest)) game->Helitarget = PickUpPoint;
    // AnimalType picks the waiting animal from the quest manager's own list. PlaceDropOffPoint
    // later uses the same number for the game controller's decoy.
    GameObject* decoy = EntryAt(AnimalDecoys, job->AnimalType, *this, "QuestManager.AnimalDecoys");
    Place::PositionRotation(job->AnimalPosition.get(), decoy);
    Place::Show(decoy, true);
    SetInstruction("Pick Up The Animal!");
    LogQuestEvent(events::Level_startv37);
    Place::Show(job->ArrowActvice, true);
}

void QuestManager::PlaceDropOffPoint() {
    JobStats* job = Quest();
    if (!job) return;
    // The animal waiting at the pick-up place disappears, and the game controller's decoy of the
    // same type is activated below, so the animal is no longer seen waiting while it is carried.
    HideWaitingAnimals();
    AimRouteAt(DropOffPoint.get());
    if (GameManager* game = GameManager::Instance()) {
        // Character 2 is the helicopter pilot, as in TurnOnQuestCharacter, so the cage is switched
        // on for helicopter quests alone.
        if (job->QuestCharacter == 2) game->ToggleHelicopterCage(true);
        if (TargetRules::HelicopterPointerQuest(CurrentQuest)) game->Helitarget = DropOffPoint;
        game->ActivateAnimalDecoy(job->AnimalType);
    }
    Place::PositionRotationScale(job->DropOffPosition, DropOffPoint);
    Place::Show(PickUpPoint, false);
    Place::Show(DropOffPoint, true);
    LogQuestEvent(events::QuestDropoffv38);
}

// The stop in between for quests of type 1: Pickuppopuppannel calls this instead of
// PlaceDropOffPoint. It uses its own point and the record's intermediate position, leaving the
// drop-off volume for PlaceReturnPoint.
void QuestManager::PlaceDeliveryPoint() {
    JobStats* job = Quest();
    if (!job) return;
    HideWaitingAnimals();
    Place::PositionRotationScale(job->IntermediateDropOffPosition, DeliveryPoint);
    Place::Show(DeliveryPoint, true);
    SetInstruction("Go To work Shop!");
    AimRouteAt(DeliveryPoint.get());
    Place::Show(QuestInstructionBox, true);
    Place::Show(job->ArrowActvice, true);
    LogQuestEvent(events::mindpoint_locationv39);
}

// The route keeps its end: the return point reuses the drop-off volume.
void QuestManager::PlaceReturnPoint() {
    JobStats* job = Quest();
    if (!job) return;
    if (GameManager* game = GameManager::Instance()) game->DeactivateAnimalDecoy();
    Place::PositionRotation(job->DropOffPosition, DropOffPoint);
    Place::Show(DropOffPoint, true);
    SetInstruction("Return To Farm!");
    Place::Show(QuestInstructionBox, true);
}

void QuestManager::PlaceVehiclePoint() {
    JobStats* job = Quest();
    if (!job) return;
    Place::PositionRotation(job->VehicleEntryPointPosition, VehicleEntryPoint);
    LogQuestEvent(events::QuestVehiclev37);
}

// ---- pick-up stage

void QuestManager::LaunchPickUpCutscene() {
    JobStats* job = Quest();
    if (!job) return;
    GameManager* game = GameManager::Instance();
    // Quests 0 to 10 have no cutscene to wait for, so the closing step is called at once. It is
    // still needed, because it logs the pick-up and schedules the panel step that gives the
    // controls back. Both branches move the active player to the resume point.
    if (CurrentQuest < kFirstQuestWithPickUpCutscene) {
        DeactivatePickUpCutScene();
        if (game) Place::PositionRotation(job->PickUpResumePoint, game->ActivePlayer);
        return;
    }
    Place::Show(job->PickupCutscene, true);
    if (game) {
        game->ToggleAllControls(false);
        game->TogglePlayerHudItems(false);
        Place::PositionRotation(job->PickUpResumePoint, game->ActivePlayer);
    }
    // The record sets how long the cutscene runs. Controls and HUD stay off until this closing
    // step has led on to Pickuppopuppannel, which turns them on again.
    Invoke("DeactivatePickUpCutScene", job->PickUpCutSceneTime);
    LogQuestEvent(events::pickup_cutscenv37);
}

// The common end of both pick-up paths: reached by the timer after a cutscene, or called directly
// by LaunchPickUpCutscene for the earlier quests.
void QuestManager::DeactivatePickUpCutScene() {
    JobStats* job = Quest();
    if (!job) return;
    Place::Show(job->PickupCutscene, false);
    LogQuestEvent(events::pickup_animalv37);
    Invoke("Pickuppopuppannel", 0.0f);
}

// Chooses the next target by quest type: 0 goes straight to the drop-off, 1 goes to the delivery
// point first, and another value places nothing. The target is placed before the game controller
// is looked up, and the controls come back whatever the type.
void QuestManager::Pickuppopuppannel() {
    Place::Show(pickuppannel, true);
    int type = GetQuestType();
    if (type == 0) PlaceDropOffPoint();
    if (type == 1) PlaceDeliveryPoint();
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->ToggleAllControls(true);
    game->TogglePlayerHudItems(true);
    // The vehicle was frozen when it entered the pick-up point.
    GameObject* vehicle = game->ActivePlayer.get();
    if (auto* body = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr) body->set_isKinematic(false);
}

void QuestManager::Pickuppopuppanneltyershop() { Place::Show(pickuppanneltypershop, false); }

// ---- completion

void QuestManager::ActivateCompletionFader() {
    if (GameManager* game = GameManager::Instance()) {
        Place::Show(game->AllControls, false);
        Place::Show(game->PlayerHUD, false);
    }
    Coomplete();
    LogQuestEvent(events::dropoff_locationv37);
}

// The fader and the timed completion do not depend on the record: if it is missing, only the
// arrows and the end scene are left alone. The completion panel follows 1.5 s later through
// CompleteQuest.
void QuestManager::Coomplete() {
    Place::Show(Fader, true);
    if (JobStats* job = Quest()) {
        Place::Show(job->ArrowActvice, false);
        Place::Show(job->ArrowBackActive, false);
        Place::Show(job->Qauestendscen, false);
    }
    if (GameManager* game = GameManager::Instance()) Place::Show(game->PlayerHUD, true);
    Invoke("CompleteQuest", kCompletionPanelDelay);
}

void QuestManager::CompleteQuest() {
    Place::Show(completepannel, true);
    // The call gives access to the shared flag itself, so this assignment marks the game as over
    // for other readers too.
    SCOREMANAGER::gameOver() = true;
    // The completed mark is stored under the saved current job, not under CurrentQuest.
    keys::JobCompleted(keys::CurrentJob.Get()).Set(1);
    Sounds::PlayGameWinSound();
}

void QuestManager::Next() {
    Place::Show(isloadnext, true);
    int level = LevelSelection::currentlevel();
    // Adding 1 to the largest int would overflow, so that level stays as it is; level 7 becomes 8
    // as usual.
    int next = level < INT_MAX ? level + 1 : level;
    LevelSelection::set_currentlevel(next);
    // The highest level reached never goes down.
    if (keys::lvl.Get() <= next) keys::lvl.Set(next);
    // Logged before COmpletepannel, which advances CurrentQuest; placed after it, the event would
    // carry the next quest's number.
    LogQuestEvent(events::Nextlevelv36);
    if (AdService::IsInterstitialAvailable()) AdService::ShowInterstitial();
    COmpletepannel();
}

void QuestManager::COmpletepannel() {
    GameManager* game = GameManager::Instance();
    if (game) {
        game->DeactivateAnimalDecoy();
        game->ActivateTruckDecoy();
    }
    int prize = keys::JobPrizeMoney.Get();
    // A missing wallet costs only the payment: the error names the unpaid amount, and the quest
    // still advances below.
    if (EconomyManager* wallet = EconomyManager::Instance())
        wallet->AddCoins(prize);
    else
        Debug::LogError(HierarchyPath() + ": no coin wallet in this scene; the prize of " + std::to_string(prize) +
                        " coins is not paid");
    UpdateQuestData();
    SetInstruction("Job Completed!");
    Place::Show(QuestInstructionBox, true);
    Invoke("DeactivateQuestInstructionBox", kQuestObjectsHideDelay);
    Invoke("DeactivateQuestObjects", kQuestObjectsHideDelay);
    Sounds::PlayGameWinSound();
    LogQuestEvent(events::QuestCompletev37);
    Place::Show(completepannel, false);
    if (game) Place::Show(game->AllControls, true);
}

void QuestManager::UpdateQuestData() {
    // Computed in 64 bits so that the largest int can be raised without overflow. With 20 quests,
    // 18 becomes 19 and 19 goes back to 0. An empty list or a negative result also gives 0, and
    // the stored number follows.
    long long next = static_cast<long long>(CurrentQuest) + 1;
    CurrentQuest = next < 0 || next >= static_cast<long long>(Jobs.size()) ? 0 : static_cast<int>(next);
    keys::CurrentQuest.Set(CurrentQuest);
}

void QuestManager::DeactivateQuestInstructionBox() { Place::Show(QuestInstructionBox, false); }

void QuestManager::DeactivateQuestObjects() {
    // Loops over pointers to the fields, so the references are used in place and not copied.
    // Hiding all four points spares the step from knowing which of them the finished quest used.
    for (auto* point : {&VehicleEntryPoint, &PickUpPoint, &DropOffPoint, &DeliveryPoint}) Place::Show(*point, false);
    play();
    GameStart* start = GameStart::ins();
    if (!start) {
        Debug::LogError(HierarchyPath() + ": no level-start panel; the next quest does not start");
        return;
    }
    // The level start's enable step is called directly, so it runs even when play() found the
    // panel already shown.
    start->OnEnable();
}

// ---- quest intro: phone call, jobs board, start cutscene

void QuestManager::LaunchPhoneScreen() {
    Place::Show(QuestInstructionBox, false);
    // Takes the screen away from the player for the phone call. The HUD hidden here comes back
    // when the intro ends, in SnapToPlayableCharacter.
    if (GameManager* game = GameManager::Instance()) {
        game->ToggleAllControls(false);
        game->TogglePlayerHudItems(false);
        Place::Show(game->FarmOwnerPlayerControls, false);
    }
    Place::Show(PhoneScreen, true);
}

void QuestManager::ShowJobScreen() {
    Place::Show(CallScreen, false);
    Place::Show(JobScreen, true);
    Sounds::PlayButtonClickSound();
}

void QuestManager::ShowDialogueScreen() { Place::Show(JobScreen, false); }

void QuestManager::ContinueDialogScreen() {
    Place::Show(DialogueScreen, false);
    Place::Show(PhoneScreen, false);
    if (JobStats* job = Quest()) Place::Show(job->Qaueststartcutscen, true);
    Place::Show(QuestInstructionBox, false);
    if (GameManager* game = GameManager::Instance()) {
        game->TogglePlayerHudItems(false);
        // The farm owner's controls, camera and figure are hidden together, making way for the
        // cutscene camera that Oncutscen turns on.
        for (auto* hidden : {&game->FarmOwnerPlayerControls, &game->FarmOwnerCamera, &game->FarmOwnerPlayer})
            Place::Show(*hidden, false);
        game->MapNavigationActive = false;
    }
    Sounds::PlayTriggerSound();
    Invoke("Oncutscen", 0.0f);
    Sounds::PlayButtonClickSound();
}

void QuestManager::RestoreQuestScreen() {}

// Hands over from the start cutscene to the three camera shots: the cutscene cameras are turned on
// first, then MainCutScenclose starts shot 0.
void QuestManager::Oncutscen() {
    if (JobStats* job = Quest()) Place::Show(job->Qaueststartcutscen, false);
    Place::Show(CutSceneCamera, true);
    Place::Show(CutSceneCameraDailog, true);
    MainCutScenclose();
    AnalyticsLogger::Instance()->LogEvent(events::Level_one_cut_scen_endv37);
}

// ---- quest intro: the three camera shots

void QuestManager::ShowShot(int shot, bool on) {
    if (JobStats* job = Quest()) Place::Show(EntryAt(job->CutscenePoints, shot, *this, "JobStats.CutscenePoints"), on);
}

// The subtitle after the shot's camera move, then the operation that ends the
// shot. A missing time is reported and counts as 0 s, so the intro still ends
// and hands the quest to the player.
void QuestManager::ScheduleShot(int shot, std::string_view next) {
    // Both delays count from the same moment. With a camera move of 1.5 s and a shot of 4 s, the
    // subtitle changes at 1.5 s and the next operation runs at 4 s, so the move should be the
    // shorter of the two.
    JobStats* job = Quest();
    if (!job) return;
    const float* traversal = ItemAt(job->CameraTraversalTime, shot, *this, "JobStats.CameraTraversalTime");
    Invoke("ActivateSubtitleBox", traversal ? *traversal : 0.0f);
    const float* length = ItemAt(job->CutsceneTimes, shot, *this, "JobStats.CutsceneTimes");
    Invoke(next, length ? *length : 0.0f);
}

// A missing record, line or text object leaves the subtitle already shown in place; the text is
// not cleared.
void QuestManager::SetSubtitle(int index) {
    JobStats* job = Quest();
    if (!job) return;
    const std::string* line = ItemAt(job->CutsceneSubtitle, index, *this, "JobStats.CutsceneSubtitle");
    if (Text* text = CutsceneSubtitleText.get(); text && line) text->set_text(*line);
}

// Opens the intro with shot 0. The operation ending each shot schedules the next one, so the times
// add up: with CutsceneTimes of 4, 5 and 6, shot 1 starts after about 4 s, shot 2 after 9 s, and
// the intro ends after 15 s.
void QuestManager::MainCutScenclose() {
    JobStats* job = Quest();
    if (!job) return;
    Place::Show(EntryAt(job->CutsceneObjects, 0, *this, "JobStats.CutsceneObjects"), true);
    ShowShot(0, true);
    Place::Show(CharacterDialogBox, false);
    SetSubtitle(0);
    Place::Show(CutsceneSubtitleBox, true);
    ScheduleShot(0, kAfterShot[0]);
}

// Subtitles go round: the count carries over from quest to quest until the
// player is back on foot, so a count past a shorter list starts it over.
void QuestManager::ActivateSubtitleBox() {
    JobStats* job = Quest();
    if (!job) return;
    int count = static_cast<int>(job->CutsceneSubtitle.size());
    if (count == 0) {
        Debug::LogWarning(HierarchyPath() + ": quest " + std::to_string(CurrentQuest) +
                          " has no JobStats.CutsceneSubtitle; the subtitle is left as it is");
        return;
    }
    if (CurrentSubtitle < 0 || CurrentSubtitle >= count) CurrentSubtitle = 0;
    SetSubtitle(CurrentSubtitle);
    Place::Show(CutsceneSubtitleBox, true);
    CurrentSubtitle = CurrentSubtitle + 1 == count ? 0 : CurrentSubtitle + 1;
}

void QuestManager::MoveToSecondCamera() {
    // The new shot is switched on before the old one goes off, so there is no step between them
    // with both shots off. MoveToThirdCamera keeps the same order.
    ShowShot(1, true);
    ShowShot(0, false);
    ScheduleShot(1, kAfterShot[1]);
}

void QuestManager::MoveToThirdCamera() {
    ShowShot(2, true);
    ShowShot(1, false);
    ScheduleShot(2, kAfterShot[2]);
    // The driver takes his starting place during the last shot, ahead of the hand-over to the
    // player.
    TurnOnQuestCharacter();
}

void QuestManager::TurnOnQuestCharacter() {
    JobStats* job = Quest();
    GameManager* game = GameManager::Instance();
    if (!job || !game) return;
    // Points at the game controller's own field, so nothing is copied. A character number outside
    // 0 to 2 returns before the pointer is used, which is why it is not null at the call below.
    const Ref<GameObject>* driver = nullptr;
    switch (job->QuestCharacter) {
        case 0: driver = &game->TruckDriverPlayer; break;
        case 1: driver = &game->BigTruckDriverPlayer; break;
        case 2: driver = &game->HelicopterPilotPlayer; break;
        default: return;
    }
    Place::PositionRotation(job->CharacterStartingPlace, *driver);
}

void QuestManager::SnapToPlayableCharacter() {
    if (GameManager* game = GameManager::Instance()) game->TogglePlayerHudItems(true);
    if (JobStats* job = Quest()) {
        // Clears every listed point and object, not just the last shot, so entries beyond those
        // the intro switched on are hidden too.
        for (auto& point : job->CutscenePoints) Place::Show(point, false);
        for (auto& object : job->CutsceneObjects) Place::Show(object, false);
    }
    PlaceVehiclePoint();
}

// ---- the quest character's dialogue

GameObject* QuestManager::DialogRigFor(int character) const {
    switch (character) {
        case 0: return TruckDriverDialogSystem.get();
        case 1: return BigTruckDriverDialogSystem.get();
        case 2: return HelicopterPilotDialogSystem.get();
        default: return nullptr;
    }
}

void QuestManager::ActivateCharacterDialogSequence() {
    int character = GetQuestCharacter();
    // Accepts the same numbers as DialogRigFor. For others the method returns early and
    // CurrentCharacterDialogSystem keeps its earlier value.
    if (character < 0 || character > 2) return;
    GameObject* rig = DialogRigFor(character);
    Place::Show(rig, true);
    // Remembered for ContinueCharacterDialogs, which switches the camera of this rig between
    // lines.
    CurrentCharacterDialogSystem = rig;
}

void QuestManager::SetDialogLine(int index) {
    JobStats* job = Quest();
    if (!job) return;
    const std::string* line = ItemAt(job->DialogStrings, index, *this, "JobStats.DialogStrings");
    if (Text* text = CharacterDialogText.get(); text && line) text->set_text(*line);
}

void QuestManager::IntitiateDialogBox() {
    SetDialogLine(0);
    Place::Show(CharacterDialogBox, true);
    Invoke("ActivateContinueButton", kContinueButtonDelay);
}

void QuestManager::ActivateContinueButton() { Place::Show(CharacterDialogBoxContinueButton, true); }

void QuestManager::ContinueCharacterDialogs() {
    CurrentDialog += 1;
    JobStats* job = Quest();
    if (job && CurrentDialog < job->NumberOfDialogs) {
        Place::Show(CharacterDialogBox, false);
        if (IDialogRig* dialog = RigOn(CurrentCharacterDialogSystem.get()))
            dialog->SwitchCamera();
        else
            Debug::LogWarning(HierarchyPath() + ": QuestManager.CurrentCharacterDialogSystem has no dialogue rig; "
                              "the camera stays");
        // The box stays hidden for these 5 s while the camera changes, then ChangeDialogs shows it
        // with the new line. A missing rig does not hold up the text.
        Invoke("ChangeDialogs", kNextDialogLineDelay);
    }
    Sounds::PlayButtonClickSound();
}

void QuestManager::ChangeDialogs() {
    SetDialogLine(CurrentDialog);
    Place::Show(CharacterDialogBox, true);
}

void QuestManager::IntiateCharacterAnimation() {
    if (IDialogRig* dialog = RigOn(TruckDriverDialogSystem.get())) {
        dialog->TriggerPrimaryAnimator();
        return;
    }
    Debug::LogWarning(HierarchyPath() + ": QuestManager.TruckDriverDialogSystem has no dialogue rig; no gesture");
}

// Puts both running counts back to their first line, since neither is reset when a quest ends. The
// blend time is restored to 3 s only if the cutscene camera exists and carries a camera rig.
void QuestManager::ResetQuestData() {
    CurrentDialog = 0;
    CurrentSubtitle = 0;
    GameObject* camera = CutSceneCamera.get();
    if (CameraRig* rig = camera ? camera->GetComponent<CameraRig>() : nullptr) rig->set_defaultBlendTime(kCutsceneBlendTime);
}

}  // namespace fh
