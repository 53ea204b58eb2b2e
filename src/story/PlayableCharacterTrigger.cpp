/*
 * Starts the current quest's cutscene when the player walks in and passes on to the quest
 * manager's cameras when its time is up. OnTriggerEnter clears the farm owner and the HUD items
 * away and schedules Oncutscen, which swaps the cutscene for the cameras. Once blocks further
 * entries until OnDisable resets it.
 */
#include "story/PlayableCharacterTrigger.h"

#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "common/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace fh {

PlayableCharacterTrigger::PlayableCharacterTrigger() { Operation("Oncutscen", [this] { Oncutscen(); }); }

void PlayableCharacterTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || Once) return;
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    if (!quests || !game) {
        Debug::LogError(HierarchyPath() + ": the level has no quest manager or game controller; no cutscene starts");
        return;
    }
    // Set only after both managers are found, so an entry that failed can be tried again.
    Once = true;
    Place::Show(Particles, false);
    if (JobStats* job = quests->Quest()) Place::Show(job->Qaueststartcutscen, true);
    Place::Show(quests->QuestInstructionBox, false);
    game->TogglePlayerHudItems(false);
    Place::Show(game->FarmOwnerPlayerControls, false);
    Place::Show(game->FarmOwnerCamera, false);
    Place::Show(game->FarmOwnerPlayer, false);
    game->MapNavigationActive = false;
    Sounds::PlayTriggerSound();
    // A fixed time, not a signal from the cutscene: one of another length would be cut off or
    // leave a gap.
    Invoke("Oncutscen", kCutsceneTime);
}

void PlayableCharacterTrigger::Oncutscen() {
    QuestManager* quests = QuestManager::Instance();
    if (!quests) {
        Debug::LogError(HierarchyPath() + ": the level has no quest manager; the start cutscene has no shots to go on to");
        return;
    }
    if (JobStats* job = quests->Quest()) Place::Show(job->Qaueststartcutscen, false);
    Place::Show(quests->CutSceneCamera, true);
    Place::Show(quests->CutSceneCameraDailog, true);
    quests->MainCutScenclose();
}

void PlayableCharacterTrigger::OnDisable() {
    Place::Show(Particles, true);
    Once = false;
}

}  // namespace fh
