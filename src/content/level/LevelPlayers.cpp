// The playable objects of the level: the farm owner and the three drivers on
// foot, the four small trucks and the big truck, the helicopter and its cage;
// the parked decoys, the chase cameras, the control sets and the animals
// carried on the vehicle.
#include <array>
#include <string>

#include "content/level/LevelCameras.h"
#include "content/level/LevelParts.h"
#include "content/level/TruckKit.h"
#include "level/DriveControls.h"
#include "level/FollowPlayer.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"

namespace fh::content::level::detail {

namespace {

constexpr float kGravity = 9.81f;

// A truck of the level: its kind, the world's anchor it starts at, and the game
// controller's field that holds it.
struct LevelTruck {
    const char* name;
    const char* spawn;
    Ref<GameObject> GameManager::*field;
    TruckKind kind;
};

// Light and nimble to heavy and slow; the big truck needs twice the road to stop.
const std::array<LevelTruck, 5> kTrucks{{
    {"TruckPlayer", "spawn_truck_0", &GameManager::TruckPlayer, kFarmTruck},
    {"TruckPlayerhighway", "spawn_truck_1", &GameManager::TruckPlayerhighway,
     {5500, 130, 0.95f, 7000, {2.4f, 2.2f, 6.5f}, 0.45f, 1.05f, 2.4f, {0.15f, 0.3f, 0.7f, 1}}},
    {"TruckPlayerjeep", "spawn_truck_2", &GameManager::TruckPlayerjeep,
     {1900, 120, 1.4f, 3200, {1.9f, 1.5f, 4.2f}, 0.42f, 0.85f, 1.4f, {0.3f, 0.45f, 0.2f, 1}}},
    {"TruckPlayerpickup", "spawn_truck_3", &GameManager::TruckPlayerpickup,
     {2400, 125, 1.2f, 3600, {2.0f, 1.5f, 5.2f}, 0.40f, 0.9f, 1.8f, {0.9f, 0.75f, 0.2f, 1}}},
    {"BigTruckPlayer", "spawn_bigtruck", &GameManager::BigTruckPlayer,
     {14000, 90, 0.85f, 18000, {2.6f, 3.2f, 10.0f}, 0.55f, 1.15f, 3.8f, {0.85f, 0.45f, 0.1f, 1}}},
}};

// Hidden until a switch brings it out.
GameObject* Truck(Assembly& a, GameObject* parent, const LevelTruck& truck) {
    GameObject* go = a.At(truck.name, parent, a.AnchorPlace(truck.spawn), false);
    MakeTruck(*go, truck.kind);
    a.game->*truck.field = go;
    return go;
}

// A parked look-alike: solid, but nothing drives it.
GameObject* Decoy(Assembly& a, GameObject* parent, std::string name, const char* spawn, Vector3 size, Color color) {
    GameObject* go = a.At(std::move(name), parent, a.AnchorPlace(spawn));
    auto* box = go->AddComponent<BoxCollider>();
    Vector3 centre{0, size.y / 2 + 0.4f, 0};
    box->set_size(size);
    box->set_center(centre);
    Shape(a, go, "Look", size, centre, color);
    return go;
}

// The small trucks' back doors: the first truck's and the highway truck's.
void AddBackDoor(Assembly& a, GameObject* truck, Ref<Animator>& field, const TruckKind& kind) {
    Vector3 at{0, MountHeight(kind) + 0.2f + kind.chassis.y / 2, -kind.chassis.z / 2};
    GameObject* door = Shape(a, truck, "BackDoor", {kind.chassis.x * 0.9f, kind.chassis.y * 0.8f, 0.1f}, at,
                             kind.color);
    field = door->AddComponent<Animator>();
}

GameObject* Helicopter(Assembly& a, GameObject* parent) {
    constexpr float kMass = 2800;
    GameObject* go = a.At("HelicopterPlayer", parent, a.AnchorPlace("spawn_helicopter"), false);
    go->set_tag("Player");
    Vector3 size{2.4f, 2.2f, 7.0f};
    Vector3 centre{0, size.y / 2, 0};
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    box->set_center(centre);
    auto* body = go->AddComponent<Rigidbody>();
    body->set_mass(kMass);
    body->set_angularDrag(2.0f);
    auto* rotor = go->AddComponent<HelicopterController>();
    rotor->MaxEngineForce = kMass * kGravity * 1.7f;  // climbs with a load
    rotor->engineForceRise = 15000;
    rotor->engineForceFall = 8000;
    rotor->pitchForce = rotor->yawForce = rotor->rollForce = 6000;
    rotor->stability = 9000;
    Shape(a, go, "Fuselage", size, centre, {0.9f, 0.9f, 0.95f, 1});
    Shape(a, go, "Rotor", {11, 0.1f, 0.4f}, {0, size.y + 0.4f, 0}, {0.2f, 0.2f, 0.2f, 1});
    // Hangs below the skids, shown while animals ride in it.
    GameObject* cage = a.Obj("HelicopterCage", go, false);
    cage->transform()->set_localPosition({0, -3, 0});
    Shape(a, cage, "Bars", {2.5f, 2, 3}, {0, 1, 0}, {0.5f, 0.4f, 0.3f, 1});
    a.game->HelicopterPlayer = go;
    a.game->HelicopterCage = cage;
    return go;
}

// On foot: a walker whose origin is at its feet.
GameObject* Walker(Assembly& a, GameObject* parent, std::string name, const char* spawn, Color color) {
    GameObject* go = a.At(std::move(name), parent, a.AnchorPlace(spawn));
    go->set_tag("Player");
    go->AddComponent<CharacterMover>();
    Shape(a, go, "Body", {0.6f, 1.8f, 0.4f}, {0, 0.9f, 0}, color);
    return go;
}

// A camera that follows its player from behind; `onChild` puts the lens on a
// child, where the map screen looks for the trucks' cameras.
GameObject* ChaseCamera(Assembly& a, GameObject* parent, std::string name, GameObject* followed, Vector3 offset,
                        bool onChild, bool shown) {
    GameObject* rig = a.Obj(std::move(name), parent, shown);
    auto* follow = rig->AddComponent<FollowPlayer>();
    follow->target = followed;
    follow->offset = offset;
    follow->lookAt = true;
    GameObject* lens = onChild ? a.Obj("Lens", rig) : rig;
    lens->set_tag("MainCamera");
    AddWorldCamera(*lens);
    return rig;
}

void BuildWalkers(Assembly& a, GameObject* players) {
    GameManager& g = *a.game;
    g.FarmOwnerPlayer = Walker(a, players, "FarmOwnerPlayer", "spawn_owner", {0.2f, 0.4f, 0.8f, 1});
    g.TruckDriverPlayer = Walker(a, players, "TruckDriverPlayer", "spawn_driver_0", {0.8f, 0.3f, 0.2f, 1});
    g.BigTruckDriverPlayer = Walker(a, players, "BigTruckDriverPlayer", "spawn_driver_1", {0.9f, 0.6f, 0.1f, 1});
    g.HelicopterPilotPlayer = Walker(a, players, "HelicopterPilotPlayer", "spawn_driver_2", {0.3f, 0.6f, 0.3f, 1});
    GameObject* start = a.At("StartingTransform", a.Obj("Markers"), a.AnchorPlace("spawn_owner"));
    g.StartingTransform = start;
    g.PlayerStartingTransform = start;
    // The farm owner is who the player is until the first quest hands over its
    // vehicle: the route line has someone to start from in the very first frames.
    g.ActivePlayer = g.FarmOwnerPlayer;
}

void BuildVehicles(Assembly& a, GameObject* players) {
    GameManager& g = *a.game;
    for (const LevelTruck& truck : kTrucks) Truck(a, players, truck);
    AddBackDoor(a, g.TruckPlayer.get(), a.quests->truckbackdoor, kTrucks[0].kind);
    AddBackDoor(a, g.TruckPlayerhighway.get(), a.quests->truckbackdoorA, kTrucks[1].kind);
    Helicopter(a, players);
    g.TruckDecoy = Decoy(a, players, "TruckDecoy", "spawn_truck_0", kTrucks[0].kind.chassis, kTrucks[0].kind.color);
    g.BigTruckDecoy = Decoy(a, players, "BigTruckDecoy", "spawn_bigtruck", kTrucks[4].kind.chassis, kTrucks[4].kind.color);
    g.HelicopterDecoy = Decoy(a, players, "HelicopterDecoy", "spawn_helicopter", {2.4f, 2.2f, 7.0f},
                              {0.9f, 0.9f, 0.95f, 1});
}

void BuildCameras(Assembly& a, GameObject* players) {
    GameManager& g = *a.game;
    GameObject* cams = a.Obj("Cameras", players);
    const Vector3 onFoot{0, 2.5f, -5};
    g.FarmOwnerCamera = ChaseCamera(a, cams, "FarmOwnerCamera", g.FarmOwnerPlayer.get(), onFoot, false, true);
    g.FarmOwnerCameracity = ChaseCamera(a, cams, "FarmOwnerCameracity", g.FarmOwnerPlayer.get(), onFoot, false, false);
    g.TruckDriverCamera = ChaseCamera(a, cams, "TruckDriverCamera", g.TruckDriverPlayer.get(), onFoot, false, false);
    g.BigTruckDriverCamera =
        ChaseCamera(a, cams, "BigTruckDriverCamera", g.BigTruckDriverPlayer.get(), onFoot, false, false);
    g.HelicopterPilotCamera =
        ChaseCamera(a, cams, "HelicopterPilotCamera", g.HelicopterPilotPlayer.get(), onFoot, false, false);
    // The vehicles' cameras follow whichever vehicle is driven.
    g.TruckCamera = ChaseCamera(a, cams, "TruckCamera", nullptr, {0, 4, -10}, true, false);
    g.BigTruckCamera = ChaseCamera(a, cams, "BigTruckCamera", nullptr, {0, 6, -16}, true, false);
    g.HelicopterCamera = ChaseCamera(a, cams, "HelicopterCamera", nullptr, {0, 6, -14}, false, false);
}

// The animal shown on the vehicle while it is carried, one per animal kind.
void BuildCarriedAnimals(Assembly& a, GameObject* players) {
    GameObject* cargo = a.Obj("CarriedAnimals", players);
    auto* follow = cargo->AddComponent<FollowPlayer>();
    follow->offset = {0, 1.8f, -1.2f};
    for (const AnimalKind& kind : a.table.animalKinds) {
        GameObject* animal = a.Obj("Carried" + kind.name, cargo, false);
        Shape(a, animal, "Body", kind.size, {0, kind.size.y / 2, 0}, kind.color);
        a.game->AnimalDecoys.push_back(animal);
    }
}

}  // namespace

// Control sets live under the HUD's control root; each holds the mover it steers.
void BuildControlSets(Assembly& a, GameObject* allControls) {
    GameManager& g = *a.game;
    auto set = [&](std::string name, GameObject* parent, GameObject* target, bool shown) {
        GameObject* go = a.Obj(std::move(name), parent, shown);
        go->set_layer(kUiLayer);
        go->AddComponent<DriveControls>()->target = target;
        return go;
    };
    // Hiding the driving controls (loading scenes) takes both trucks' sets away.
    g.controls = a.Obj("controls", allControls);
    g.TruckControls = set("TruckControls", g.controls.get(), nullptr, false);
    g.BigTruckControls = set("BigTruckControls", g.controls.get(), nullptr, false);
    g.HelicopterControls = set("HelicopterControls", allControls, nullptr, false);
    g.FarmOwnerPlayerControls = set("FarmOwnerPlayerControls", allControls, g.FarmOwnerPlayer.get(), true);
    g.TruckDriverPlayerControls = set("TruckDriverPlayerControls", allControls, g.TruckDriverPlayer.get(), false);
    g.BigTruckDriverPlayerControls =
        set("BigTruckDriverPlayerControls", allControls, g.BigTruckDriverPlayer.get(), false);
    g.HelicopterPilotPlayerControls =
        set("HelicopterPilotPlayerControls", allControls, g.HelicopterPilotPlayer.get(), false);
    g.controlsalltime = a.Obj("controlsalltime", allControls, false);
    g.SubControls = a.Obj("SubControls", allControls);
}

void BuildPlayers(Assembly& a) {
    GameObject* players = a.Obj("Players");
    BuildWalkers(a, players);
    BuildVehicles(a, players);
    BuildCameras(a, players);
    BuildCarriedAnimals(a, players);
    GameObject* markers = a.root->transform()->Find("Markers")->gameObject();
    for (std::size_t q = 0; q < a.table.truckStarts.size(); ++q)
        a.game->Levelstart.push_back(
            a.At("Levelstart" + std::to_string(q), markers, a.Place(a.table.truckStarts[q])));
    // Hung under the active player by the weather control.
    a.game->playerTransform = a.Obj("playerTransform", markers);
}

}  // namespace fh::content::level::detail
