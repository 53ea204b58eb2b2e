/*
 * Runs a pick-up from the player's arrival to the loading of the animals. Entering the trigger
 * hides the driving controls, freezes the vehicle and starts the rescue meter; a meter step of the
 * base class later calls ExecuteFunction. That launches the cutscene or the loading scene
 * according to the quest number, then retires the point's markers and instruction box on both
 * paths. Activenextload ends the loading scene.
 */
#include "level/AnimalPickUpPoint.h"

#include "ads/AnalyticsEvents.h"
#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "level/TargetRules.h"
#include "level/TargetVolume.h"
#include "platform/physics/Collider.h"

namespace fh {

AnimalPickUpPoint::AnimalPickUpPoint() { Operation("Activenextload", [this] { Activenextload(); }); }

void AnimalPickUpPoint::Start() {
    if (TargetRules::HelicopterPointerQuest(TargetVolume::QuestNumber())) Place::Show(Particles, true);
}

void AnimalPickUpPoint::OnDisable() {
    RescueMeterPoint::OnDisable();
    Place::Show(parking, true);
}

void AnimalPickUpPoint::OnTriggerEnter(Collider& other) {
    if (!TargetVolume::IsPlayer(other) || Once) return;
    if (QuestManager* quests = QuestManager::Instance()) Place::Show(quests->Faderpickanimals, true);
    TargetVolume::ShowDrivingControls(false);
    TargetVolume::FreezeActivePlayer();
    if (GameManager* game = GameManager::Instance()) game->ToggleRescueMeter(true);
    TargetVolume::LogForQuest(events::pickupcollisionstart);
    Place::Show(parking, false);
}

void AnimalPickUpPoint::ExecuteFunction() {
    // The cutscene branch reverses this at once, while the loading scene begins with the controls
    // hidden.
    TargetVolume::ShowDrivingControls(false);
    JobStats* job = TargetVolume::CurrentJob();
    if (job) Place::Show(job->ArrowActvice, false);
    int quest = TargetVolume::QuestNumber();
    QuestManager* quests = QuestManager::Instance();
    // Quest 10 goes to StartLoadingScene; quest 11 takes the cutscene, which also hides the job's
    // second arrow.
    if (quest >= TargetVolume::kFirstQuestWithoutLoadingScene) {
        if (job) Place::Show(job->ArrowBackActive, false);
        if (quests) quests->LaunchPickUpCutscene();
        TargetVolume::ShowDrivingControls(true);
        // The meter step that called this lowers the door again right after.
        if (quests) TargetRules::MoveBackDoor(*quests, TargetRules::BackDoor::TruckA, false);
    } else {
        StartLoadingScene(quest);
    }
    // From now on OnTriggerEnter returns early, so a vehicle that enters again cannot restart the
    // meter during loading.
    Once = true;
    if (GameManager* game = GameManager::Instance()) game->MapNavigationActive = false;
    Place::Show(Particles, false);
    Place::Show(MapSprite, false);
    if (quests) Place::Show(quests->QuestInstructionBox, false);
}

void AnimalPickUpPoint::StartLoadingScene(int quest) {
    TargetVolume::ShowNavigationMap(false);
    JobStats* job = TargetVolume::CurrentJob();
    GameManager* game = GameManager::Instance();
    // Both pointers are needed, since the job supplies the pick-up position; without the game
    // manager the scene still shows, only without the line-up.
    if (game && job)
        TargetRules::Apply(TargetRules::PickUpLineUp(quest), *game, job->pickpositionanimal.get(), gameObject());
    if (job) TargetVolume::ShowLoadingScene(*job, true);
    TargetVolume::LogForQuest(events::animalpickupstart);
}

void AnimalPickUpPoint::Activenextload() {
    if (JobStats* job = TargetVolume::CurrentJob()) TargetVolume::EndLoadingScene(*job);
}

}  // namespace fh
