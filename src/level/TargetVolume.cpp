/*
 * Holds the steps that target volumes share: recognising the player, filling and clearing the
 * rescue meter, freezing the vehicle and switching a quest's scenes on and off. The functions keep
 * no state of their own. The two counters belong to the caller and come in by reference, while the
 * meter image, the quest number and the job record are fetched from the GameManager and
 * QuestManager instances on every call. CountStayEvent fills the meter, FinishMeter follows the
 * event that completes it, and PlayerLeft undoes a partial fill.
 */
#include "level/TargetVolume.h"

#include "ads/AnalyticsEvents.h"
#include "ads/AnalyticsLogger.h"
#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "level/TargetRules.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace fh::TargetVolume {

namespace {
constexpr int kMeterSteps = 100;
constexpr float kMeterStep = 0.01f;
}  // namespace

bool IsPlayer(const Collider& other) { return other.CompareTag("Player"); }

bool IsAnimal(const Collider& other) { return other.CompareTag("Animal"); }

bool CountStayEvent(int& FrameRateCounter, int& PickUpDelayCounter, int StayTriggerFrameSkip) {
    FrameRateCounter += 1;
    // With a skip of 4, events 1 to 4 return here and the fifth moves the meter, so filling it
    // takes 5 * 100 = 500 events. A skip of 0 moves it on every event.
    if (FrameRateCounter <= StayTriggerFrameSkip) return false;
    GameManager* game = GameManager::Instance();
    // The image only displays progress: without a manager or an image the steps are still counted
    // and the count still reaches 100.
    Image* fill = game ? game->RescueMeterFill.get() : nullptr;
    if (fill) fill->set_fillAmount(fill->fillAmount() + kMeterStep);
    FrameRateCounter = 0;
    PickUpDelayCounter += 1;
    // The integer count decides, not the fill amount, so rounding in a hundred float additions of
    // 0.01 cannot delay the end.
    return PickUpDelayCounter >= kMeterSteps;
}

void ClearRescueMeter() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->ToggleRescueMeter(false);
    if (Image* fill = game->RescueMeterFill.get()) fill->set_fillAmount(0);
}

void FinishMeter(int& PickUpDelayCounter, bool lowerBackDoor) {
    ClearRescueMeter();
    // Null here means either that no door was asked for or that there is no quest manager; the
    // count is reset in both cases.
    QuestManager* quests = lowerBackDoor ? QuestManager::Instance() : nullptr;
    if (quests) TargetRules::MoveBackDoor(*quests, TargetRules::LoweredWhenMeterFills(quests->CurrentQuest), true);
    // The frame counter needs no reset here, because CountStayEvent already zeroed it on the event
    // that filled the meter.
    PickUpDelayCounter = 0;
}

void PlayerLeft(const Collider& other, int& FrameRateCounter, int& PickUpDelayCounter) {
    if (!IsPlayer(other)) return;
    ClearRescueMeter();
    PickUpDelayCounter = 0;
    FrameRateCounter = 0;
}

void FreezeActivePlayer() {
    GameManager* game = GameManager::Instance();
    GameObject* vehicle = game ? game->ActivePlayer.get() : nullptr;
    if (auto* body = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr) body->set_isKinematic(true);
}

int QuestNumber() {
    QuestManager* quests = QuestManager::Instance();
    // Quest 0 is also a real quest, so a caller cannot tell a missing manager from it by this
    // value.
    return quests ? quests->CurrentQuest : 0;
}

JobStats* CurrentJob() {
    QuestManager* quests = QuestManager::Instance();
    return quests ? quests->Quest() : nullptr;
}

void LogForQuest(std::string_view name) {
    AnalyticsLogger::Instance()->LogEvent(events::ForQuest(name, QuestNumber()));
}

void ShowNavigationMap(bool shown) {
    if (GameManager* game = GameManager::Instance()) Place::Show(game->NavigationMap, shown);
}

void ShowDrivingControls(bool shown) {
    if (GameManager* game = GameManager::Instance()) Place::Show(game->controls, shown);
}

void ShowLoadingScene(const JobStats& job, bool shown) {
    Place::Show(job.cameraanimals, shown);
    Place::Show(job.animals, shown);
    Place::Show(job.animalspath, shown);
}

void ShowUnloadingScene(const JobStats& job, bool shown) {
    Place::Show(job.cameraanimalsload, shown);
    Place::Show(job.animalsload, shown);
    Place::Show(job.animalspathload, shown);
}

namespace {
void RaiseBackDoor() {
    QuestManager* quests = QuestManager::Instance();
    if (!quests) return;
    TargetRules::MoveBackDoor(*quests, TargetRules::RaisedWhenSceneEnds(quests->CurrentQuest), false);
}

void HideLevelPoints() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    for (int i = 0; i < 2; ++i)
        Place::Show(EntryAt(game->levelpointsone, i, *game, "GameManager.levelpointsone"), false);
}
}  // namespace

void EndLoadingScene(const JobStats& job) {
    ShowLoadingScene(job, false);
    Place::Show(job.ArrowActvice, false);
    Place::Show(job.ArrowBackActive, true);
    RaiseBackDoor();
    // The cutscene is launched after the scene's own camera and animals are hidden, so the two do
    // not overlap.
    if (QuestManager* quests = QuestManager::Instance()) quests->LaunchPickUpCutscene();
    ShowDrivingControls(true);
}

void EndUnloadingScene(const JobStats& job) {
    ShowUnloadingScene(job, false);
    // The driving controls come back as after the loading scene: left hidden, the next
    // quest's vehicle would not answer its player once the whole set is shown again.
    ShowDrivingControls(true);
    if (QuestManager* quests = QuestManager::Instance()) quests->ActivateCompletionFader();
    RaiseBackDoor();
    HideLevelPoints();
}

}  // namespace fh::TargetVolume
