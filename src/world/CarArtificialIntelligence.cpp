/*
 * Compares the player's distance with the stopping distance each frame and acts only when the
 * answer changes. Stop remembers the current state: Hold sets it and Release clears it, so each
 * runs once per stop. Both work through the navigation controller and the wheel rotator that Awake
 * finds on the car or above it.
 */
#include "world/CarArtificialIntelligence.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace fh {

void CarArtificialIntelligence::Awake() {
    Controller = gameObject()->GetComponentInParent<CharacterNavigationController>();
    WheelController = gameObject()->GetComponentInParent<TrafficCarWheelRotator>();
    if (!Controller)
        Debug::LogError("CarArtificialIntelligence on " + HierarchyPath() +
                        ": no CharacterNavigationController on it or above, so it holds nothing");
}

// Read from the game controller each frame, as the player switches vehicles:
// one lookup and one distance, nothing searched.
float CarArtificialIntelligence::DistanceToPlayer() const {
    const GameManager* game = GameManager::Instance();
    const GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    // Infinity is below no stopping distance, so without a player the car is not held on the
    // player's account.
    if (!player) return Mathf::Infinity;
    return Vector3::Distance(player->transform()->position(), transform()->position());
}

void CarArtificialIntelligence::Update() {
    const float d = DistanceToPlayer();
    const bool playerNear = d < StoppingDistance;
    if (playerNear || OtherCarDetected) {
        if (!Stop) Hold(playerNear);
        return;
    }
    if (Stop) Release();
}

void CarArtificialIntelligence::Hold(bool playerNear) {
    CharacterNavigationController* controller = Controller.get();
    // Brakes refills the slow-start count, and HurdleAhead then keeps the controller from using it
    // up while the car stands.
    if (controller) controller->Brakes();
    if (TrafficCarWheelRotator* wheels = WheelController.get()) wheels->ToggleWheelPower(false);
    if (controller) controller->HurdleAhead = true;
    Stop = true;
    // The lights are decided at the moment of the hold: a stop caused by OtherCarDetected alone
    // leaves them as they are.
    if (playerNear)
        if (GameObject* lights = BrakeLights.get()) lights->SetActive(true);
}

// The car drives off with the slow start its Brakes call set up.
void CarArtificialIntelligence::Release() {
    CharacterNavigationController* controller = Controller.get();
    if (controller) controller->HurdleAhead = false;
    if (GameObject* lights = BrakeLights.get()) lights->SetActive(false);
    // A car whose engine was cut during the hold keeps its wheels unpowered.
    if (controller && controller->EngineRunning)
        if (TrafficCarWheelRotator* wheels = WheelController.get()) wheels->ToggleWheelPower(true);
    Stop = false;
}

void CarArtificialIntelligence::TurnOffRadar() {
    Stop = false;
    OtherCarDetected = false;
    IsWrecked = true;
}

}  // namespace fh
