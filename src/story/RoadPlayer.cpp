/*
 * Gives road zones one way to recognise, freeze and release the player. Nothing is cached: each
 * call asks the game manager for the active player, so it follows a change of vehicle, and without
 * a manager or player it does nothing.
 */
#include "story/RoadPlayer.h"

#include "common/Placement.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"

namespace fh::RoadPlayer {

namespace {
GameObject* Active() {
    GameManager* game = GameManager::Instance();
    return game ? game->ActivePlayer.get() : nullptr;
}
}  // namespace

bool Is(const Collider& other) { return other.CompareTag("Player"); }

VehicleController* Vehicle() {
    GameObject* player = Active();
    // Searches upwards too, as the controller may sit on a parent; Body looks only on the player
    // object itself.
    return player ? player->GetComponentInParent<VehicleController>() : nullptr;
}

Rigidbody* Body() {
    GameObject* player = Active();
    return player ? player->GetComponent<Rigidbody>() : nullptr;
}

void SetFrozen(bool frozen) {
    // A kinematic body ignores forces and gravity, so the vehicle stays where it is.
    if (Rigidbody* body = Body()) body->set_isKinematic(frozen);
}

void ShowControls(bool shown) {
    if (GameManager* game = GameManager::Instance()) Place::Show(game->AllControls, shown);
}

}  // namespace fh::RoadPlayer
