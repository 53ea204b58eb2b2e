#pragma once

namespace fh {

class Animator;
class GameObject;
class GameManager;
class QuestManager;

// The fixed per-quest rules of the target volumes.
namespace TargetRules {

// The small trucks' two back doors.
enum class BackDoor { None, Truck, TruckA };  // none, truckbackdoor, truckbackdoorA

// Lowered when the rescue meter fills: quests 0 to 3 the first door, quest 4 none
// (its pick-up truck has no door), quests 5 and above the second.
BackDoor LoweredWhenMeterFills(int quest);
// Raised when a loading or unloading scene ends: the first door up to quest 4.
BackDoor RaisedWhenSceneEnds(int quest);
// Lowering sets "up" false and "down" true; raising the opposite.
void MoveBackDoor(const QuestManager& quests, BackDoor door, bool lower);

// Lining the vehicle up for a loading or unloading scene.
enum class Vehicle { None, TruckPlayer, TruckPlayerjeep, TruckPlayerpickup, TruckPlayerhighway };
enum class Copy {
    Nothing,
    PositionRotation,  // of the quest's marker
    Rotation,          // of the quest's marker, the vehicle stays where it is
    PointRotation,     // of the target volume itself
};
struct LineUp {
    Vehicle vehicle = Vehicle::None;
    Copy copy = Copy::Nothing;
};
LineUp PickUpLineUp(int quest);
LineUp DropOffLineUp(int quest);
void Apply(const LineUp& rule, GameManager& game, const GameObject* marker, const GameObject* point);

// Quests that start at the work shop instead of the pick-up point.
bool StartsAtDeliveryPoint(int quest);
// Quests whose targets the helicopter pointer follows.
bool HelicopterPointerQuest(int quest);

}  // namespace TargetRules

}  // namespace fh
