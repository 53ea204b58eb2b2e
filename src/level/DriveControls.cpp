#include "level/DriveControls.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/VehicleController.h"

namespace fh {

namespace {

// Input on or off for whichever mover the object has.
void Steer(GameObject& go, bool byPlayer) {
    if (auto* vehicle = go.GetComponent<VehicleController>()) {
        vehicle->useInputAxes = byPlayer;
        if (!byPlayer) vehicle->SetInput(0, 0, 0);
    }
    if (auto* heli = go.GetComponent<HelicopterController>()) {
        heli->useInputAxes = byPlayer;
        if (!byPlayer) heli->SetInput(0, 0, 0);
    }
    if (auto* walker = go.GetComponent<CharacterMover>()) {
        walker->useInputAxes = byPlayer;
        if (!byPlayer) walker->SetInput(0, 0);
    }
}

}  // namespace

GameObject* DriveControls::Wanted() const {
    if (GameObject* own = target.get()) return own;
    GameManager* game = GameManager::Instance();
    return game ? game->ActivePlayer.get() : nullptr;
}

// Every frame, so a second set that let go of the same mover does not leave it deaf.
void DriveControls::Update() {
    GameObject* wanted = Wanted();
    if (wanted != driven_.get()) Release();
    driven_ = wanted;
    if (wanted) Steer(*wanted, true);
}

void DriveControls::OnDisable() { Release(); }

void DriveControls::Release() {
    if (GameObject* held = driven_.get()) Steer(*held, false);
    driven_ = nullptr;
}

}  // namespace fh
