#include "content/level/TrafficCars.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/CarArtificialIntelligence.h"
#include "world/CharacterNavigationController.h"
#include "world/Resetter.h"
#include "world/TrafficCarBehavior.h"
#include "world/TrafficCarCrash.h"
#include "world/TrafficCarHealth.h"
#include "world/TrafficCarWheelRotator.h"
#include "world/WayPointNavigator.h"

namespace fh::content::level {

namespace {

// A car's kind: its body and how it drives. Sizes are the model's; a car that
// is not a police car is shown at three quarters of them (it comes back from
// the pool at that scale), the police car at full size.
struct CarKind {
    const char* name;
    Vector3 body;   // width, height, length
    float cabin;    // the cabin's share of the length
    Color paint;
    float speed;    // metres per second
    bool police = false;
};

constexpr float kTrafficScale = TrafficCarHealth::kResetScale;
constexpr float kWheelRadius = 0.45f;
constexpr float kMass = 1200;
constexpr int kHealth = 10;
// A small truck at town speed (3500 kg at 5 m/s) takes about half a car's health.
constexpr float kImpulsePerDamage = 3500;
constexpr float kMinimumImpulse = 5000;
constexpr float kStoppingDistance = 9;
constexpr float kStartingSpeed = 2;
constexpr float kRotationSpeed = 110;  // degrees per second
constexpr float kStopDistance = 2.5f;  // arrival radius at a lane point
constexpr int kSlowStartFrames = 90;

const CarKind kKinds[] = {
    {"Hatchback", {2.3f, 1.9f, 5.0f}, 0.55f, {0.80f, 0.20f, 0.18f, 1}, 9.0f},
    {"Saloon", {2.3f, 1.8f, 6.0f}, 0.5f, {0.20f, 0.35f, 0.75f, 1}, 10.0f},
    {"Estate", {2.3f, 1.9f, 6.2f}, 0.65f, {0.85f, 0.85f, 0.82f, 1}, 9.5f},
    {"Van", {2.3f, 2.6f, 6.2f}, 0.8f, {0.95f, 0.78f, 0.15f, 1}, 8.0f},
    {"Pickup", {2.3f, 2.2f, 6.6f}, 0.4f, {0.25f, 0.55f, 0.30f, 1}, 9.0f},
    {"PoliceCar", {1.75f, 1.45f, 4.6f}, 0.55f, {0.12f, 0.14f, 0.22f, 1}, 10.0f, true},
};

// The box shapes of the cars' parts, made once for all the copies of the templates:
// a copy's parts share them, so spawning a car makes no new mesh.
class Shapes {
public:
    std::shared_ptr<Mesh> Box(Vector3 size) {
        for (const auto& [made, mesh] : boxes_)
            if (made == size) return mesh;
        boxes_.emplace_back(size, Mesh::Box(size));
        return boxes_.back().second;
    }

private:
    std::vector<std::pair<Vector3, std::shared_ptr<Mesh>>> boxes_;
};

GameObject* Part(Shapes& shapes, GameObject& parent, std::string name, Vector3 size, Vector3 centre, Color colour,
                 bool shown = true) {
    GameObject* go = GameObject::Create(std::move(name), parent.transform());
    go->transform()->set_localPosition(centre);
    auto* look = go->AddComponent<Renderer>();
    look->set_mesh(shapes.Box(size));
    look->set_material(Material{go->name(), colour, {}});
    go->SetActive(shown);
    return go;
}

GameObject* Holder(GameObject& parent, std::string name, Vector3 at, bool shown) {
    GameObject* go = GameObject::Create(std::move(name), parent.transform());
    go->transform()->set_localPosition(at);
    go->SetActive(shown);
    return go;
}

void AddDrive(GameObject& car, const CarKind& kind) {
    auto* drive = car.AddComponent<CharacterNavigationController>();
    drive->MovementSpeed = kind.speed;
    drive->StartingSpeed = kStartingSpeed;
    drive->RotationSpeed = kRotationSpeed;
    drive->StopDistance = kStopDistance;
    drive->StopToMaxSpeedAccelaerationDelay = kSlowStartFrames;
    car.AddComponent<WayPointNavigator>();
}

// Four wheels at the corners of the model; the car's spinner turns them at its speed.
void AddWheels(Shapes& shapes, GameObject& car, GameObject& model, const CarKind& kind, TrafficCarHealth& health) {
    auto* spinner = car.AddComponent<TrafficCarWheelRotator>();
    spinner->CarWheelSpeed = kind.speed / kWheelRadius * 57.2958f;
    const float x = kind.body.x / 2 - 0.2f, z = kind.body.z / 2 - 0.9f;
    const char* names[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    const Vector3 at[] = {{-x, kWheelRadius, z}, {x, kWheelRadius, z}, {-x, kWheelRadius, -z}, {x, kWheelRadius, -z}};
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel =
            Part(shapes, model, names[i], {0.4f, kWheelRadius * 2, kWheelRadius * 2}, at[i], {0.08f, 0.08f, 0.08f, 1});
        spinner->Wheels.emplace_back(wheel->transform());
        health.Wheels.emplace_back(wheel);
    }
}

// The effects, hidden until the damage shows them. Each is one shape of its own, not a
// holder with the shape under it: every car's parts are marked moved every frame it drives.
void AddEffects(Shapes& shapes, GameObject& car, const CarKind& kind, TrafficCarHealth& health) {
    const Vector3 b = kind.body;
    const float hood = b.z * (0.5f - (1 - kind.cabin) / 4);
    health.LightSmoke =
        Part(shapes, car, "LightSmoke", {0.8f, 0.8f, 0.8f}, {0, b.y + 0.4f, hood}, {0.75f, 0.75f, 0.75f, 0.6f}, false);
    health.HeavySmoke =
        Part(shapes, car, "HeavySmoke", {1.4f, 2.4f, 1.4f}, {0, b.y + 1.2f, hood}, {0.2f, 0.2f, 0.2f, 0.8f}, false);
    health.DeathExplosion = Part(shapes, car, "Explosion", {b.x * 1.6f, b.y * 1.8f, b.z * 1.2f}, {0, b.y / 2 + 0.5f, 0},
                                 {1.0f, 0.55f, 0.1f, 0.85f}, false);
}

CarArtificialIntelligence* AddSensor(Shapes& shapes, GameObject& car, GameObject& model, const CarKind& kind) {
    const Vector3 b = kind.body;
    GameObject* eye = Holder(car, "Sensor", {0, b.y / 2, b.z / 2}, true);
    auto* sensor = eye->AddComponent<CarArtificialIntelligence>();
    sensor->StoppingDistance = kStoppingDistance;
    GameObject* lights = Holder(model, "BrakeLights", {0, b.y * 0.45f, -b.z / 2 - 0.05f}, false);
    for (float side : {-1.0f, 1.0f})
        Part(shapes, *lights, side < 0 ? "Left" : "Right", {0.45f, 0.25f, 0.1f}, {side * (b.x / 2 - 0.35f), 0, 0},
             {1, 0.05f, 0.05f, 1});
    sensor->BrakeLights = lights;
    return sensor;
}

void AddPolice(const std::shared_ptr<Shapes>& held, GameObject& model, const CarKind& kind, TrafficCarHealth& health) {
    Shapes& shapes = *held;
    const Vector3 b = kind.body;
    Part(shapes, model, "LightBar", {b.x * 0.7f, 0.18f, 0.4f}, {0, b.y + 0.1f, 0}, {0.1f, 0.3f, 1.0f, 1});
    health.PoliceTrafficCar = true;
    health.PoliceManSpot = Holder(model, "OfficerSpot", {-b.x / 2 - 0.9f, 0, 0.4f}, true);
    // The officer stands by the car; no collider, so he never blocks the road.
    health.PoliceMan = Prefab("PoliceOfficer", [held](GameObject& officer) {
        Shapes& shapes = *held;
        officer.set_tag("Police");
        Part(shapes, officer, "Legs", {0.45f, 0.9f, 0.3f}, {0, 0.45f, 0}, {0.1f, 0.12f, 0.25f, 1});
        Part(shapes, officer, "Coat", {0.6f, 0.75f, 0.4f}, {0, 1.27f, 0}, {0.12f, 0.16f, 0.35f, 1});
        Part(shapes, officer, "Head", {0.3f, 0.3f, 0.3f}, {0, 1.8f, 0}, {0.85f, 0.7f, 0.55f, 1});
        Part(shapes, officer, "Cap", {0.34f, 0.1f, 0.34f}, {0, 1.98f, 0}, {0.05f, 0.05f, 0.1f, 1});
    });
}

void BuildCar(const std::shared_ptr<Shapes>& held, GameObject& car, const CarKind& kind) {
    Shapes& shapes = *held;
    car.set_tag("TrafficCar");
    car.set_layer(layers::kTraffic);
    const Vector3 b = kind.body;
    auto* box = car.AddComponent<BoxCollider>();
    box->set_size(b);
    box->set_center({0, b.y / 2, 0});
    auto* body = car.AddComponent<Rigidbody>();
    body->set_mass(kMass);
    body->set_isKinematic(true);  // moved by its controller until it is wrecked
    AddDrive(car, kind);
    auto* health = car.AddComponent<TrafficCarHealth>();
    health->Health = kHealth;
    // A lower body over the wheels and a glazed cabin on it, set back.
    const float clearance = kWheelRadius * 0.6f, lower = b.y * 0.5f, cabin = b.y - clearance - lower;
    // What is only seen sits under one holder: a driving car marks its parts moved each
    // frame, and that stops at the holder while nothing has looked at them since.
    GameObject& model = *Holder(car, "Model", {}, true);
    GameObject* shell = Part(shapes, model, "Body", {b.x, lower, b.z}, {0, clearance + lower / 2, 0}, kind.paint);
    const float cabinLength = b.z * kind.cabin;
    Part(shapes, model, "Cabin", {b.x * 0.9f, cabin, cabinLength},
         {0, clearance + lower + cabin / 2, -b.z / 2 + cabinLength / 2 + 0.3f},
         {0.55f, 0.7f, 0.8f, 1});
    health->BodyMesh = shell->GetComponent<Renderer>();
    health->DeathMaterial = Material{"Burnt", {0.09f, 0.08f, 0.08f, 1}, {}};
    AddWheels(shapes, car, model, kind, *health);
    AddEffects(shapes, model, kind, *health);
    health->CarSensor = AddSensor(shapes, car, model, kind);
    if (kind.police) AddPolice(held, model, kind, *health);
    car.AddComponent<Resetter>();
    car.AddComponent<TrafficCarBehavior>();
    auto* crash = car.AddComponent<TrafficCarCrash>();
    crash->ImpulsePerDamage = kImpulsePerDamage;
    crash->MinimumImpulse = kMinimumImpulse;
    if (!kind.police) car.transform()->set_localScale(Vector3::one() * kTrafficScale);
}

}  // namespace

std::vector<Prefab> TrafficCarTemplates() {
    std::vector<Prefab> out;
    auto shapes = std::make_shared<Shapes>();
    for (const CarKind& kind : kKinds)
        out.emplace_back(kind.name, [&kind, shapes](GameObject& car) { BuildCar(shapes, car, kind); });
    return out;
}

}  // namespace fh::content::level
