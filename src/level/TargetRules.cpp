/*
 * Holds the choices that depend on the quest number: which back door moves, which vehicle is lined
 * up at a point and what is copied to it. The choosing functions only map a number to a result and
 * touch nothing in the scene. MoveBackDoor and Apply carry such a result out, on the quest
 * manager's animators and the game manager's vehicles.
 */
#include "level/TargetRules.h"

#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "platform/animation/Animator.h"

namespace fh::TargetRules {

// Quest 4 and negative numbers lower no door; every number from 5 up uses the second one.
BackDoor LoweredWhenMeterFills(int quest) {
    if (quest >= 0 && quest <= 3) return BackDoor::Truck;
    if (quest >= 5) return BackDoor::TruckA;
    return BackDoor::None;
}

BackDoor RaisedWhenSceneEnds(int quest) { return quest <= 4 ? BackDoor::Truck : BackDoor::TruckA; }

// The two bools are set as opposites, so the animator is never left with both on: lowering gives
// "up" false and "down" true. No door, or an unset animator, changes nothing.
void MoveBackDoor(const QuestManager& quests, BackDoor door, bool lower) {
    Animator* animator = nullptr;
    if (door == BackDoor::Truck) animator = quests.truckbackdoor.get();
    if (door == BackDoor::TruckA) animator = quests.truckbackdoorA.get();
    if (!animator) return;
    animator->SetBool("up", !lower);
    animator->SetBool("down", lower);
}

LineUp PickUpLineUp(int quest) {
    switch (quest) {
        case 0: case 1: case 2: return {Vehicle::TruckPlayer, Copy::PositionRotation};
        case 3: return {Vehicle::TruckPlayerjeep, Copy::Rotation};
        case 4: return {Vehicle::TruckPlayerpickup, Copy::PositionRotation};
        case 5: case 9: return {Vehicle::TruckPlayerhighway, Copy::PositionRotation};
        case 6: case 7: return {Vehicle::TruckPlayerhighway, Copy::PointRotation};
        default: return {};
    }
}

// Differs from the pick-up table only at 8 and 9: here both copy rotation alone, while at the
// pick-up 8 has no entry and 9 copies position as well.
LineUp DropOffLineUp(int quest) {
    switch (quest) {
        case 0: case 1: case 2: return {Vehicle::TruckPlayer, Copy::PositionRotation};
        case 3: return {Vehicle::TruckPlayerjeep, Copy::Rotation};
        case 4: return {Vehicle::TruckPlayerpickup, Copy::PositionRotation};
        case 5: return {Vehicle::TruckPlayerhighway, Copy::PositionRotation};
        case 6: case 7: return {Vehicle::TruckPlayerhighway, Copy::PointRotation};
        case 8: case 9: return {Vehicle::TruckPlayerhighway, Copy::Rotation};
        default: return {};
    }
}

namespace {
GameObject* VehicleOf(GameManager& game, Vehicle v) {
    switch (v) {
        case Vehicle::TruckPlayer: return game.TruckPlayer.get();
        case Vehicle::TruckPlayerjeep: return game.TruckPlayerjeep.get();
        case Vehicle::TruckPlayerpickup: return game.TruckPlayerpickup.get();
        case Vehicle::TruckPlayerhighway: return game.TruckPlayerhighway.get();
        case Vehicle::None: break;
    }
    return nullptr;
}
}  // namespace

void Apply(const LineUp& rule, GameManager& game, const GameObject* marker, const GameObject* point) {
    GameObject* vehicle = VehicleOf(game, rule.vehicle);
    switch (rule.copy) {
        case Copy::PositionRotation: Place::PositionRotation(marker, vehicle); break;
        case Copy::Rotation: Place::Rotation(marker, vehicle); break;
        // The one case that reads the point instead of the marker: quest 6 turns
        // TruckPlayerhighway from the point and leaves the marker unused.
        case Copy::PointRotation: Place::Rotation(point, vehicle); break;
        case Copy::Nothing: break;
    }
}

bool StartsAtDeliveryPoint(int quest) { return quest == 17 || quest == 48 || quest == 410 || quest == 411; }

bool HelicopterPointerQuest(int quest) { return quest == 9 || quest == 12; }

}  // namespace fh::TargetRules
