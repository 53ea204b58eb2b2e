/*
 * On the player's first contact, hides the marker effect, has the quest manager place the pick-up
 * point and the game controller switch vehicles, then latches Once until OnDisable clears it.
 */
#include "story/VehicleEntryPoint.h"

#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "common/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace fh {

void VehicleEntryPoint::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || Once) return;
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    // Checked before anything changes: Once stays false, so a later contact can try again.
    if (!quests || !game) {
        Debug::LogError(HierarchyPath() + ": the level has no quest manager or game controller; no vehicle is entered");
        return;
    }
    Place::Show(Particles, false);
    quests->PlacePickUpPoint();
    game->SwitchToQuestVehicle(quests->GetQuestCharacter());
    Sounds::PlayTriggerSound();
    Once = true;
}

void VehicleEntryPoint::OnDisable() {
    Place::Show(Particles, true);
    Place::Show(MapSprite, true);
    Once = false;
}

}  // namespace fh
