/*
 * Runs a drop-off in two stages. When the player enters the trigger, the vehicle is frozen, the
 * rescue meter comes on, and the driving controls and parking object are hidden. ExecuteFunction,
 * called from a meter step of the base class, then picks by quest number between the unloading
 * scene and immediate completion. A scene started here is ended through Activenextload, and
 * disabling the point shows the parking object again.
 */
#include "level/AnimalDropOffPoint.h"

#include "ads/AnalyticsEvents.h"
#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "level/TargetRules.h"
#include "level/TargetVolume.h"
#include "platform/physics/Collider.h"

namespace fh {

AnimalDropOffPoint::AnimalDropOffPoint() { Operation("Activenextload", [this] { Activenextload(); }); }

void AnimalDropOffPoint::Start() {
    if (TargetRules::HelicopterPointerQuest(TargetVolume::QuestNumber())) Place::Show(Particles, true);
}

void AnimalDropOffPoint::OnDisable() {
    RescueMeterPoint::OnDisable();
    Place::Show(parking, true);
}

void AnimalDropOffPoint::OnTriggerEnter(Collider& other) {
    if (!TargetVolume::IsPlayer(other) || Once) return;
    TargetVolume::FreezeActivePlayer();
    GameManager* game = GameManager::Instance();
    if (game) game->ToggleRescueMeter(true);
    if (QuestManager* quests = QuestManager::Instance()) Place::Show(quests->Faderpickanimals, true);
    TargetVolume::ShowDrivingControls(false);
    TargetVolume::LogForQuest(events::dropoffcollisionstart);
    Place::Show(parking, false);
    // The carried animal leaves the vehicle's back as soon as it stops.
    if (game) game->DeactivateAnimalDecoy();
}

void AnimalDropOffPoint::ExecuteFunction() {
    Place::Show(Particles, false);
    Place::Show(MapSprite, false);
    // Must come before the branch: CompleteAtOnce shows the controls again, and hiding them
    // afterwards would leave the player without any.
    TargetVolume::ShowDrivingControls(false);
    int quest = TargetVolume::QuestNumber();
    // Quest 10 still gets the unloading scene; quest 11 is the first to complete at once.
    if (quest >= TargetVolume::kFirstQuestWithoutLoadingScene)
        CompleteAtOnce();
    else
        StartUnloadingScene(quest);
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    if (quests && game && quests->GetQuestCharacter() == 2) game->ToggleHelicopterCage(false);
}

void AnimalDropOffPoint::StartUnloadingScene(int quest) {
    TargetVolume::ShowNavigationMap(false);
    JobStats* job = TargetVolume::CurrentJob();
    GameManager* game = GameManager::Instance();
    // The line-up takes its position from the job and also needs the game manager, so it is
    // skipped if either is absent; the scene below needs only the job.
    if (game && job)
        TargetRules::Apply(TargetRules::DropOffLineUp(quest), *game, job->droppositionanimal.get(), gameObject());
    if (job) TargetVolume::ShowUnloadingScene(*job, true);
    TargetVolume::LogForQuest(events::animaldropoffstart);
}

void AnimalDropOffPoint::CompleteAtOnce() {
    QuestManager* quests = QuestManager::Instance();
    if (quests) quests->ActivateCompletionFader();
    TargetVolume::ShowDrivingControls(true);
    // The meter step that called this lowers the door again right after.
    if (quests) TargetRules::MoveBackDoor(*quests, TargetRules::BackDoor::TruckA, false);
    Place::Show(Particles, false);
    Place::Show(MapSprite, false);
    if (quests) Place::Show(quests->QuestInstructionBox, false);
}

void AnimalDropOffPoint::Activenextload() {
    // With no current job there is no scene to end, and the call does nothing.
    if (JobStats* job = TargetVolume::CurrentJob()) TargetVolume::EndUnloadingScene(*job);
}

}  // namespace fh
