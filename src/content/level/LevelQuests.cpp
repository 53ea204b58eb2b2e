// The quests of the level: the target volumes the quest manager moves about, the
// animals waiting at the pick-ups, one quest record per quest with its markers,
// arrows and texts, and each quest's loading and unloading scenes (quests 0 to
// 10: the animals walk into and out of the vehicle past counting volumes, seen
// through the scene's own camera) or pick-up cutscene (quests 11 and above).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/BoxLook.h"
#include "content/level/LevelCameras.h"
#include "content/level/LevelParts.h"
#include "content/sound/SoundBank.h"
#include "level/AnimalDropOffPoint.h"
#include "level/AnimalPickUpPoint.h"
#include "level/AnimalWalk.h"
#include "level/Coindestroy.h"
#include "level/DeliveryPoint.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "level/TargetRules.h"
// The rig holds its live camera by handle, which needs the full class.
#include "platform/animation/VirtualCamera.h"
#include "platform/animation/CameraRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace fh::content::level::detail {

namespace {

constexpr Vector3 kVolumeSize{8, 4, 8};  // every target volume, before its marker's scale
constexpr Vector3 kCounterSize{1.6f, 2, 1.6f};
constexpr int kEndMark = 3;
constexpr int kAnimalsPerScene = 3;
constexpr float kQuestTimeAllowance = 300;  // seconds; nothing counts it down
// Along a vehicle standing at its line-up: its back, and the spot behind it.
constexpr float kVehicleBack = 3.0f;
constexpr float kBehindVehicle = 6.0f;

// ---- target volumes

template <class Point>
Point* TargetVolume(Assembly& a, GameObject* parent, std::string name, Color color) {
    GameObject* go = a.Obj(std::move(name), parent, false);
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(kVolumeSize);
    box->set_center({0, kVolumeSize.y / 2, 0});
    box->set_isTrigger(true);
    auto* point = go->AddComponent<Point>();
    point->Particles = Shape(a, go, "Particles", {0.6f, 12, 0.6f}, {0, 6, 0}, color);
    GameObject* icon = Shape(a, go, "MapSprite", {12, 0.1f, 12}, {0, 0.2f, 0}, color);
    icon->set_layer(kMapLayer);
    point->MapSprite = icon;
    return point;
}

void BuildTargets(Assembly& a) {
    GameObject* targets = a.Obj("Targets");
    QuestManager& q = *a.quests;
    auto* pick = TargetVolume<AnimalPickUpPoint>(a, targets, "PickUpPoint", {0.2f, 0.8f, 0.2f, 0.5f});
    pick->parking = Shape(a, pick->gameObject(), "parking", {kVolumeSize.x, 0.05f, kVolumeSize.z}, {0, 0.03f, 0},
                          {1, 1, 1, 0.6f});
    q.PickUpPoint = pick->gameObject();
    auto* drop = TargetVolume<AnimalDropOffPoint>(a, targets, "DropOffPoint", {0.9f, 0.6f, 0.1f, 0.5f});
    drop->parking = Shape(a, drop->gameObject(), "parking", {kVolumeSize.x, 0.05f, kVolumeSize.z}, {0, 0.03f, 0},
                          {1, 1, 1, 0.6f});
    q.DropOffPoint = drop->gameObject();
    q.DeliveryPoint = TargetVolume<DeliveryPoint>(a, targets, "DeliveryPoint", {0.2f, 0.4f, 0.9f, 0.5f})->gameObject();
    // Where the story start hands over to the vehicle; this level starts from the level-start panel.
    GameObject* entry = a.Obj("VehicleEntryPoint", targets, false);
    auto* box = entry->AddComponent<BoxCollider>();
    box->set_size(kVolumeSize);
    box->set_center({0, kVolumeSize.y / 2, 0});
    box->set_isTrigger(true);
    q.VehicleEntryPoint = entry;
}

// ---- animals

GameObject* AnimalLook(Assembly& a, GameObject* parent, std::string name, const AnimalKind& kind, bool shown) {
    GameObject* go = a.Obj(std::move(name), parent, shown);
    Shape(a, go, "Body", kind.size, {0, kind.size.y / 2, 0}, kind.color);
    return go;
}

// Walkers of a loading scene: tagged "Animal" with a body, so the counting volumes see them.
GameObject* AnimalGroup(Assembly& a, GameObject* parent, std::string name, const AnimalKind& kind, bool counted) {
    GameObject* group = a.Obj(std::move(name), parent, false);
    for (int i = 0; i < kAnimalsPerScene; ++i) {
        GameObject* animal = AnimalLook(a, group, kind.name + std::to_string(i), kind, true);
        if (!counted) continue;
        animal->set_tag("Animal");
        auto* sphere = animal->AddComponent<SphereCollider>();
        sphere->set_radius(std::min(kind.size.x, kind.size.z) / 2);
        sphere->set_center({0, kind.size.y / 2, 0});
        animal->AddComponent<Rigidbody>()->set_isKinematic(true);
    }
    return group;
}

void BuildWaitingAnimals(Assembly& a) {
    GameObject* waiting = a.Obj("WaitingAnimals");
    for (const AnimalKind& kind : a.table.animalKinds)
        a.quests->AnimalDecoys.push_back(AnimalLook(a, waiting, "Waiting" + kind.name, kind, false));
}

// ---- loading and unloading scenes

struct Counter {
    Vector3 at;
    int lap = 1;
    int cp = 0;
};

// A short effect where an animal passed; it goes after a second.
Prefab PassEffect(Vector3 at) {
    return Prefab("coins", [at](GameObject& root) {
        root.transform()->set_position(at + Vector3{0, 1.5f, 0});
        AddBoxLook(root, {0.5f, 0.5f, 0.5f}, {1, 0.85f, 0.1f, 1});
        Object::Destroy(&root, 1.0f);
    });
}

Prefab Counters(std::vector<Counter> counters, AudioClipPtr sound) {
    return Prefab("Counters", [counters, sound](GameObject& root) {
        for (std::size_t i = 0; i < counters.size(); ++i) {
            const Counter& c = counters[i];
            GameObject* go = GameObject::Create("Counter" + std::to_string(i), root.transform());
            go->transform()->set_position(c.at);
            auto* box = go->AddComponent<BoxCollider>();
            box->set_size(kCounterSize);
            box->set_center({0, kCounterSize.y / 2, 0});
            box->set_isTrigger(true);
            auto* volume = go->AddComponent<Coindestroy>();
            volume->CurrentLap = c.lap;
            volume->CurrentCP = c.cp;
            volume->coins = PassEffect(c.at);
            auto* audio = go->AddComponent<AudioSource>();
            audio->set_clip(sound);
            volume->audioss = audio;
        }
    });
}

Vector3 Along(const MarkerPlace& p, Vector3 local) { return p.position + p.rotation * local; }

GameObject* SceneCamera(Assembly& a, GameObject* parent, std::string name, Vector3 at, Vector3 lookAt, float depth) {
    GameObject* go = a.Obj(std::move(name), parent, false);
    go->transform()->SetPositionAndRotation(at, Quaternion::LookRotation(lookAt - at));
    AddWorldCamera(*go, depth);
    return go;
}

// The walk, its animals and its counting volumes (the scene's own copy made now).
GameObject* Walk(Assembly& a, GameObject* parent, std::string name, GameObject* animals, std::vector<Vector3> points,
                 std::vector<Counter> counters) {
    GameObject* path = a.Obj(std::move(name), parent, false);
    auto* walk = path->AddComponent<AnimalWalk>();
    walk->points = std::move(points);
    walk->animals = animals;
    walk->counterCount = static_cast<int>(counters.size());
    if (!counters.empty()) {
        walk->counters = Counters(std::move(counters), a.passSound);
        GameObject* own = a.Obj("Counters", path);
        walk->counters.Build(*own);
        walk->countersRoot = own;
    }
    return path;
}

// Only the small truck of a truck quest is lined up by position; otherwise the
// vehicle stands where it stopped inside the point.
bool LinedUp(const QuestEntry& entry, TargetRules::LineUp rule) {
    return entry.character == 0 && rule.copy == TargetRules::Copy::PositionRotation;
}

// The animals walk from where they waited to behind the vehicle and up into it.
void BuildLoadingScene(Assembly& a, GameObject* record, JobStats& job, int quest, const QuestEntry& entry) {
    const QuestMarkers& m = entry.markers;
    MarkerPlace vehicle = a.Place(LinedUp(entry, TargetRules::PickUpLineUp(quest)) ? m.loadLineUp : m.pickUp);
    Vector3 start = a.Place(m.animal).position;
    Vector3 behind = Along(vehicle, {0, 0, -kBehindVehicle});
    Vector3 inside = Along(vehicle, {0, 0, -kVehicleBack});
    const AnimalKind& kind = a.table.animalKinds[static_cast<std::size_t>(entry.animal)];
    job.animals = AnimalGroup(a, record, "animals", kind, true);
    job.animalspath = Walk(a, record, "animalspath", job.animals.get(), {start, behind, inside},
                           {{(start + behind) * 0.5f}, {behind}, {inside, kEndMark, 0}});
    job.cameraanimals = SceneCamera(a, record, "cameraanimals", Along(vehicle, {7, 5, -12}), behind, kSceneCameraDepth);
}

// The animals walk down from the vehicle's back and off to the side.
void BuildUnloadingScene(Assembly& a, GameObject* record, JobStats& job, int quest, const QuestEntry& entry) {
    const QuestMarkers& m = entry.markers;
    MarkerPlace vehicle =
        a.Place(LinedUp(entry, TargetRules::DropOffLineUp(quest)) ? m.unloadLineUp : m.dropOff);
    Vector3 inside = Along(vehicle, {0, 0, -kVehicleBack});
    Vector3 behind = Along(vehicle, {0, 0, -kBehindVehicle});
    Vector3 pen = Along(vehicle, {-4, 0, -kBehindVehicle - 2});
    const AnimalKind& kind = a.table.animalKinds[static_cast<std::size_t>(entry.animal)];
    job.animalsload = AnimalGroup(a, record, "animalsload", kind, true);
    job.animalspathload = Walk(a, record, "animalspathload", job.animalsload.get(), {inside, behind, pen},
                               {{behind}, {pen, 1, kEndMark}});
    job.cameraanimalsload =
        SceneCamera(a, record, "cameraanimalsload", Along(vehicle, {-7, 5, -14}), behind, kSceneCameraDepth);
}

// Seen from beside the vehicle at its resume place, the animals go aboard.
void BuildPickUpCutscene(Assembly& a, GameObject* record, JobStats& job, const QuestEntry& entry) {
    MarkerPlace vehicle = a.Place(entry.markers.resume);
    GameObject* cutscene = a.Obj("PickupCutscene", record, false);
    Vector3 behind = Along(vehicle, {0, 0, -kBehindVehicle});
    SceneCamera(a, cutscene, "Camera", Along(vehicle, {8, 5, -6}), vehicle.position, kCutsceneCameraDepth)
        ->SetActive(true);
    const AnimalKind& kind = a.table.animalKinds[static_cast<std::size_t>(entry.animal)];
    GameObject* animals = AnimalGroup(a, cutscene, "animals", kind, false);
    animals->SetActive(true);
    auto* walk = cutscene->AddComponent<AnimalWalk>();
    walk->points = {a.Place(entry.markers.animal).position, behind, Along(vehicle, {0, 0, -kVehicleBack})};
    walk->animals = animals;
    job.PickupCutscene = cutscene;
    job.PickUpCutSceneTime = entry.pickUpCutsceneTime;
}

// ---- quest records

GameObject* Marker(Assembly& a, GameObject* record, const char* field, const MarkerAt& marker) {
    return a.At(field, record, a.Place(marker));
}

GameObject* Arrow(Assembly& a, GameObject* record, const char* field, const MarkerAt& over, Color color) {
    MarkerPlace place = a.Place(over);
    place.position = place.position + Vector3{0, 7, 0};
    GameObject* arrow = a.At(field, record, place, false);
    Shape(a, arrow, "Head", {1.5f, 1.5f, 1.5f}, {}, color);
    Shape(a, arrow, "Shaft", {0.5f, 2, 0.5f}, {0, 1.75f, 0}, color);
    return arrow;
}

void BuildMarkers(Assembly& a, GameObject* record, JobStats& job, const QuestEntry& entry) {
    const QuestMarkers& m = entry.markers;
    job.VehicleEntryPointPosition = Marker(a, record, "VehicleEntryPointPosition", m.vehicleEntry);
    job.PickUpPosition = Marker(a, record, "PickUpPosition", m.pickUp);
    job.PickUpResumePoint = Marker(a, record, "PickUpResumePoint", m.resume);
    job.DropOffPosition = Marker(a, record, "DropOffPosition", m.dropOff);
    if (m.delivery.given()) job.IntermediateDropOffPosition = Marker(a, record, "IntermediateDropOffPosition", m.delivery);
    job.AnimalPosition = Marker(a, record, "AnimalPosition", m.animal);
    job.pickpositionanimal = Marker(a, record, "pickpositionanimal", m.loadLineUp);
    job.droppositionanimal = Marker(a, record, "droppositionanimal", m.unloadLineUp);
    job.CharacterStartingPlace = Marker(a, record, "CharacterStartingPlace", m.characterStart);
}

void BuildRecord(Assembly& a, GameObject* jobs, int quest, const QuestEntry& entry) {
    char name[16];
    std::snprintf(name, sizeof name, "Job%02d", quest);
    GameObject* record = a.Obj(name, jobs);
    auto* job = record->AddComponent<JobStats>();
    job->QuestDescription = entry.title + ": " + entry.description;
    job->QuestType = entry.type;
    job->QuestCharacter = entry.character;
    job->AnimalType = entry.animal;
    job->DialogStrings = entry.dialog;
    job->NumberOfDialogs = static_cast<int>(entry.dialog.size());
    BuildMarkers(a, record, *job, entry);
    const MarkerAt& first = TargetRules::StartsAtDeliveryPoint(quest) ? entry.markers.delivery : entry.markers.pickUp;
    job->ArrowActvice = Arrow(a, record, "ArrowActvice", first, {0.2f, 0.9f, 0.2f, 1});
    job->ArrowBackActive = Arrow(a, record, "ArrowBackActive", entry.markers.dropOff, {0.9f, 0.6f, 0.1f, 1});
    // The job's notice board by the pick-up, taken down when the job is done.
    GameObject* board = a.At("Qauestendscen", record, a.Place(entry.markers.pickUp.Moved({-6, 0, 0})));
    Shape(a, board, "Board", {1.6f, 1.2f, 0.1f}, {0, 1.6f, 0}, {0.6f, 0.45f, 0.25f, 1});
    job->Qauestendscen = board;
    if (quest < kFirstQuestWithPickUpCutscene) {
        BuildLoadingScene(a, record, *job, quest, entry);
        BuildUnloadingScene(a, record, *job, quest, entry);
    } else {
        BuildPickUpCutscene(a, record, *job, entry);
    }
    a.quests->Jobs.push_back(job);
}

// Entries 0 and 1 of the game controller's list: the pens' closed gates, taken
// away when animals have been unloaded.
void BuildPenGates(Assembly& a) {
    MarkerAt pens{"farm_pens", {}, 0};
    for (int i = 0; i < 2; ++i) {
        GameObject* gate = a.At("PenGate" + std::to_string(i), nullptr, a.Place(pens.Moved({i == 0 ? -3.0f : 3.0f, 0, -5})));
        Shape(a, gate, "Bars", {2.8f, 1.2f, 0.15f}, {0, 0.6f, 0}, {0.55f, 0.4f, 0.25f, 1});
        a.game->levelpointsone.push_back(gate);
    }
}

// The story start's camera: it goes wherever the live virtual camera is (the
// shots, then the dialogue rig's cameras). The quest characters' dialogue rigs
// stand under CutSceneCameraDailog, so hiding it after a talk takes the rig's
// cameras away too; it has no camera of its own, which would draw over the shots.
void BuildStoryRigs(Assembly& a) {
    QuestManager& q = *a.quests;
    GameObject* rig = a.Obj("CutSceneCamera", nullptr, false);
    AddWorldCamera(*rig, kCutsceneCameraDepth);
    rig->AddComponent<CameraRig>();
    q.CutSceneCamera = rig;
    GameObject* dialog = a.Obj("CutSceneCameraDailog", nullptr, false);
    q.CutSceneCameraDailog = dialog;
    q.TruckDriverDialogSystem = a.Obj("TruckDriverDialogSystem", dialog, false);
    q.BigTruckDriverDialogSystem = a.Obj("BigTruckDriverDialogSystem", dialog, false);
    q.HelicopterPilotDialogSystem = a.Obj("HelicopterPilotDialogSystem", dialog, false);
}

}  // namespace

void BuildQuests(Assembly& a) {
    a.passSound = sound::Get(sound::Sound::Coin);
    a.quests->FirstQuestTime = kQuestTimeAllowance;
    BuildTargets(a);
    BuildWaitingAnimals(a);
    GameObject* jobs = a.Obj("Jobs");
    for (std::size_t i = 0; i < a.table.quests.size(); ++i) BuildRecord(a, jobs, static_cast<int>(i), a.table.quests[i]);
    BuildPenGates(a);
    BuildStoryRigs(a);
}

}  // namespace fh::content::level::detail
