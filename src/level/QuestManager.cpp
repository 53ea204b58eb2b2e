#include "level/QuestManager.h"

#include <climits>
#include <string>

#include "ads/AdService.h"
#include "ads/AnalyticsEvents.h"
#include "ads/AnalyticsLogger.h"
#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "level/GameManager.h"
#include "level/GameStart.h"
#include "level/LevelSelection.h"
#include "level/QuestContentCheck.h"
#include "level/SCOREMANAGER.h"
#include "level/SoundManagerLink.h"
#include "level/TargetRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/physics/Rigidbody.h"
#include "startup/EconomyManager.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

constexpr int kFirstQuestWithPickUpCutscene = 11;
constexpr float kCompletionPanelDelay = 1.5f;
constexpr float kQuestObjectsHideDelay = 1.0f;

}  // namespace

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
}

QuestManager* QuestManager::Instance() { return Registration<QuestManager>::Get(); }

void QuestManager::Awake() {
    Registration<QuestManager>::Register(*this, *this);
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
    CurrentQuest = QuestNumberForLevel(LevelSelection::currentlevel());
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
    int quest = level < 0 ? 0 : level % count;
    Debug::LogWarning(HierarchyPath() + ": level " + std::to_string(level) + " has no quest record (" +
                      std::to_string(count) + " in the list); quest " + std::to_string(quest) + " is played");
    return quest;
}

void QuestManager::RestartQuestTimer() {
    TimeStop = false;
    FirstQuestTime = _FirstQuestTime;
}

JobStats* QuestManager::Quest() const {
    JobStats* job = EntryAt(Jobs, CurrentQuest, *this, "QuestManager.Jobs");
    if (!job && CurrentQuest >= 0 && CurrentQuest < static_cast<int>(Jobs.size()))
        Debug::LogError(HierarchyPath() + ": QuestManager.Jobs[" + std::to_string(CurrentQuest) + "] is not set");
    return job;
}

int QuestManager::GetQuestType() const {
    const JobStats* job = Quest();
    return job ? job->QuestType : -1;
}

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

void QuestManager::AimRouteAt(GameObject* target) {
    GameManager* game = GameManager::Instance();
    if (!game) {
        Debug::LogError(HierarchyPath() + ": no game controller; the route is not aimed");
        return;
    }
    RouteTarget::SetEnd(game->MapTarget, target);
    game->MapNavigationActive = true;
}

void QuestManager::HideWaitingAnimals() {
    for (auto& decoy : AnimalDecoys) Place::Show(decoy, false);
}

// ---- placing targets

void QuestManager::PlacePickUpPoint() {
    JobStats* job = Quest();
    if (!job) return;
    Place::PositionRotationScale(job->PickUpPosition, PickUpPoint);
    Place::Show(PickUpPoint, true);
    AimRouteAt(PickUpPoint.get());
    GameManager* game = GameManager::Instance();
    if (game && TargetRules::HelicopterPointerQuest(CurrentQuest)) game->Helitarget = PickUpPoint;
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
    HideWaitingAnimals();
    AimRouteAt(DropOffPoint.get());
    if (GameManager* game = GameManager::Instance()) {
        if (job->QuestCharacter == 2) game->ToggleHelicopterCage(true);
        if (TargetRules::HelicopterPointerQuest(CurrentQuest)) game->Helitarget = DropOffPoint;
        game->ActivateAnimalDecoy(job->AnimalType);
    }
    Place::PositionRotationScale(job->DropOffPosition, DropOffPoint);
    Place::Show(PickUpPoint, false);
    Place::Show(DropOffPoint, true);
    LogQuestEvent(events::QuestDropoffv38);
}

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
    Invoke("DeactivatePickUpCutScene", job->PickUpCutSceneTime);
    LogQuestEvent(events::pickup_cutscenv37);
}

void QuestManager::DeactivatePickUpCutScene() {
    JobStats* job = Quest();
    if (!job) return;
    Place::Show(job->PickupCutscene, false);
    LogQuestEvent(events::pickup_animalv37);
    Invoke("Pickuppopuppannel", 0.0f);
}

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
    SCOREMANAGER::gameOver() = true;
    keys::JobCompleted(keys::CurrentJob.Get()).Set(1);
    Sounds::PlayGameWinSound();
}

void QuestManager::Next() {
    Place::Show(isloadnext, true);
    int level = LevelSelection::currentlevel();
    int next = level < INT_MAX ? level + 1 : level;
    LevelSelection::set_currentlevel(next);
    // The highest level reached never goes down.
    if (keys::lvl.Get() <= next) keys::lvl.Set(next);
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
    long long next = static_cast<long long>(CurrentQuest) + 1;
    CurrentQuest = next < 0 || next >= static_cast<long long>(Jobs.size()) ? 0 : static_cast<int>(next);
    keys::CurrentQuest.Set(CurrentQuest);
}

void QuestManager::DeactivateQuestInstructionBox() { Place::Show(QuestInstructionBox, false); }

void QuestManager::DeactivateQuestObjects() {
    for (auto* point : {&VehicleEntryPoint, &PickUpPoint, &DropOffPoint, &DeliveryPoint}) Place::Show(*point, false);
    play();
    GameStart* start = GameStart::ins();
    if (!start) {
        Debug::LogError(HierarchyPath() + ": no level-start panel; the next quest does not start");
        return;
    }
    start->OnEnable();
}

}  // namespace fh
