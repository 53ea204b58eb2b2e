#pragma once

namespace fh {

class Collider;
class Rigidbody;
class VehicleController;

// What the roadside components share: who counts as the player, and the active
// player's vehicle and body as the game controller holds them.
namespace RoadPlayer {

// The collider's object carries the player's tag, compared exactly.
bool Is(const Collider& other);
// The vehicle-physics kit on the active player or one of its parents; null on
// foot, in the helicopter or without a game controller.
VehicleController* Vehicle();
// The active player's own body, or null.
Rigidbody* Body();
// Frozen where it stands (kinematic) or moving again; nothing without a body.
void SetFrozen(bool frozen);
// The game controller's whole driving control set shown or hidden.
void ShowControls(bool shown);

}  // namespace RoadPlayer

}  // namespace fh
