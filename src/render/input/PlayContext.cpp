/*
 * Works out which control contexts apply at this moment, from the big map panel and the components
 * on the active player. Nothing is stored, so each call reflects the current state.
 */
#include "render/input/PlayContext.h"

#include "level/GameManager.h"
#include "navigation/GameUI.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/VehicleController.h"

namespace fh {

namespace {

// Used when the player's way of moving cannot be told, so none of the three is ruled out.
constexpr ContextSet kAnyWay =
    ContextBit(ControlContext::Driving) | ContextBit(ControlContext::OnFoot) | ContextBit(ControlContext::Helicopter);

bool BigMapOpen() {
    GameUI* ui = GameUI::Instance();
    GameObject* big = ui ? ui->panels.bigMap.get() : nullptr;
    return big && big->activeInHierarchy();
}

// The first matching component decides, so an object with both a helicopter and a vehicle
// controller counts as a helicopter.
ContextSet WayOfMoving() {
    GameManager* game = GameManager::Instance();
    GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    if (!player) return kAnyWay;
    if (player->GetComponent<HelicopterController>()) return ContextBit(ControlContext::Helicopter);
    if (player->GetComponent<VehicleController>()) return ContextBit(ControlContext::Driving);
    if (player->GetComponent<CharacterMover>()) return ContextBit(ControlContext::OnFoot);
    return kAnyWay;
}

}  // namespace

// Menus always apply. An open big map takes the place of the camera and movement contexts.
ContextSet ActivePlayContexts() {
    const ContextSet menus = ContextBit(ControlContext::Menus);
    if (BigMapOpen()) return menus | ContextBit(ControlContext::Map);
    return menus | ContextBit(ControlContext::Camera) | WayOfMoving();
}

}  // namespace fh
