/*
 * Starts the rescue meter when the player drives in, without freezing the vehicle. ExecuteFunction
 * then hides the markers, opens the work-shop panel and has the quest manager place the pick-up
 * point.
 */
#include "level/DeliveryPoint.h"

#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "level/TargetVolume.h"
#include "platform/physics/Collider.h"

namespace fh {

void DeliveryPoint::OnTriggerEnter(Collider& other) {
    if (!TargetVolume::IsPlayer(other) || Once) return;
    if (GameManager* game = GameManager::Instance()) game->ToggleRescueMeter(true);
}

void DeliveryPoint::ExecuteFunction() {
    Place::Show(Particles, false);
    Place::Show(MapSprite, false);
    QuestManager* quests = QuestManager::Instance();
    if (!quests) return;
    Place::Show(quests->pickuppanneltypershop, true);
    quests->PlacePickUpPoint();
}

}  // namespace fh
