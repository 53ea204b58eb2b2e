/*
 * Builds the small traffic world that the traffic tests drive: a movable player registered with a
 * game manager, linked lane points, and cars assembled in code. SetUp places the player before any
 * test body runs, then a test usually makes a lane, puts a car on one of its points and steps
 * frames. Cars come from a prefab whose builder adds and wires the components, and CarParts then
 * gathers pointers to them from the finished copy. The speeds and distances the builder uses are
 * constants of the fixture, so expectations can be computed from the same numbers.
 */
#pragma once
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Prefab.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/PhysicsFixture.h"
#include "world/CarArtificialIntelligence.h"
#include "world/CharacterNavigationController.h"
#include "world/LifeParent.h"
#include "world/LifeSpawner.h"
#include "world/Resetter.h"
#include "world/TrafficCarBehavior.h"
#include "world/TrafficCarHealth.h"
#include "world/TrafficCarWheelRotator.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace fh::test {

// What a traffic car template is made of, for a test to pick from.
struct CarParts {
    GameObject* root = nullptr;
    CharacterNavigationController* controller = nullptr;
    WayPointNavigator* navigator = nullptr;
    CarArtificialIntelligence* sensor = nullptr;
    TrafficCarWheelRotator* wheels = nullptr;
    TrafficCarHealth* health = nullptr;
    static CarParts Of(GameObject* car) {
        CarParts p;
        p.root = car;
        p.controller = car->GetComponent<CharacterNavigationController>();
        p.navigator = car->GetComponent<WayPointNavigator>();
        // The sensor component is on a child object, so a lookup on the root alone would not find
        // it.
        p.sensor = car->GetComponentInChildren<CarArtificialIntelligence>(true);
        p.wheels = car->GetComponent<TrafficCarWheelRotator>();
        p.health = car->GetComponent<TrafficCarHealth>();
        return p;
    }
    // The result of Find is dereferenced unchecked, so the name must be that of a child the car
    // really has, such as "BrakeLights".
    GameObject* Child(const char* name) const { return root->transform()->Find(name)->gameObject(); }
};

// A world with a game controller whose active player the test moves about,
// lanes of lane points, and traffic cars made the way the level makes them:
// a kinematic body moved by its controller, a sensor on a child, four wheels,
// brake lights, smoke, an explosion and a body with its paint.
class TrafficTest : public PhysicsTest {
protected:
    // With these values the slow-start speed the tests expect is 2 + (10 - 2) / 8 = 3, held for
    // kSlowFrames frames before the full 10.
    static constexpr float kSpeed = 10, kStartSpeed = 2, kStoppingDistance = 8;
    static constexpr int kSlowFrames = 30;

    void SetUp() override {
        PhysicsTest::SetUp();
        // Far outside kStoppingDistance of cars near the origin, so the player holds no car there
        // until a test moves it.
        player = At("PlayerTruck", {1000, 0, 1000});
        player->set_tag("Player");
        game = Create("GameManager")->AddComponent<GameManager>();
        game->ActivePlayer = player;
    }

    // Lane points at the given places, each the next of the one before; a loop
    // joins the last to the first. Width 0 unless given: the car drives to the point itself.
    std::vector<WayPoint*> Lane(const std::vector<Vector3>& points, bool loop, Transform* parent = nullptr,
                                float width = 0) {
        std::vector<WayPoint*> lane;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* go = Create("Point" + std::to_string(i), parent);
            go->transform()->set_position(points[i]);
            lane.push_back(go->AddComponent<WayPoint>());
            lane.back()->Width = width;
        }
        // Writing i + 1 < size keeps an empty lane out of the loop; size() - 1 would wrap round,
        // being unsigned. Three points A, B, C give A-B and B-C, linked both ways.
        for (size_t i = 0; i + 1 < lane.size(); ++i) {
            lane[i]->NextWayPoint = lane[i + 1];
            lane[i + 1]->PreviousWayPoint = lane[i];
        }
        // A lone point is left unlinked even when a loop is asked for, rather than made its own
        // neighbour.
        if (loop && lane.size() > 1) {
            lane.back()->NextWayPoint = lane.front();
            lane.front()->PreviousWayPoint = lane.back();
        }
        return lane;
    }

    static void BuildCar(GameObject& car, bool police) {
        car.set_tag("TrafficCar");
        auto* box = car.AddComponent<BoxCollider>();
        box->set_size({2, 1.5f, 4});
        // Half the height of 1.5, which puts the bottom of the box at the car's origin, level with
        // the lane points.
        box->set_center({0, 0.75f, 0});
        auto* body = car.AddComponent<Rigidbody>();
        body->set_mass(1000);
        body->set_isKinematic(true);
        auto* controller = car.AddComponent<CharacterNavigationController>();
        controller->MovementSpeed = kSpeed;
        controller->StartingSpeed = kStartSpeed;
        controller->RotationSpeed = 720;
        controller->StopDistance = 0.5f;
        controller->StopToMaxSpeedAccelaerationDelay = kSlowFrames;
        car.AddComponent<WayPointNavigator>();
        auto* spinner = car.AddComponent<TrafficCarWheelRotator>();
        spinner->CarWheelSpeed = 360;
        auto* health = car.AddComponent<TrafficCarHealth>();
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            GameObject* wheel = GameObject::Create(name, car.transform());
            // The same four wheels go to both components, as transforms here and as objects for
            // the health.
            spinner->Wheels.emplace_back(wheel->transform());
            health->Wheels.emplace_back(wheel);
        }
        GameObject* sensorObject = GameObject::Create("Sensor", car.transform());
        // On the front face of the box, which is 4 long. Stopping distances in the tests are
        // measured from this point, not from the car's root.
        sensorObject->transform()->set_localPosition({0, 0, 2});
        auto* sensor = sensorObject->AddComponent<CarArtificialIntelligence>();
        sensor->StoppingDistance = kStoppingDistance;
        sensor->BrakeLights = Hidden(car, "BrakeLights");
        GameObject* look = GameObject::Create("Body", car.transform());
        health->BodyMesh = look->AddComponent<Renderer>();
        health->BodyMesh->set_material(Material{"paint", Color::red(), ""});
        health->DeathMaterial = Material{"burnt", Color::black(), ""};
        health->Health = 10;
        health->LightSmoke = Hidden(car, "LightSmoke");
        health->HeavySmoke = Hidden(car, "HeavySmoke");
        health->DeathExplosion = Hidden(car, "Explosion");
        health->CarSensor = sensor;
        health->PoliceTrafficCar = police;
        if (police) {
            GameObject* spot = GameObject::Create("OfficerSpot", car.transform());
            spot->transform()->set_localPosition({2, 0, 0});
            health->PoliceManSpot = spot;
            health->PoliceMan = Prefab("Officer", [](GameObject& officer) { officer.set_tag("Police"); });
        }
        // LifeSpawner reports a template lacking this, the navigator or the controller, and leaves
        // its copy out.
        car.AddComponent<Resetter>();
        car.AddComponent<Animator>();
        car.AddComponent<TrafficCarBehavior>();
        // Scales the children's offsets too: the sensor at local z 2 ends up 1.5 ahead of the
        // root.
        car.transform()->set_localScale(Vector3::one() * 0.75f);
    }
    static GameObject* Hidden(GameObject& car, const char* name) {
        GameObject* go = GameObject::Create(name, car.transform());
        go->SetActive(false);
        return go;
    }
    static Prefab CarTemplate(bool police = false) {
        // Captured by value because the prefab runs the builder after this function has returned,
        // when a reference to the parameter would dangle.
        return Prefab(police ? "PoliceCar" : "Car", [police](GameObject& car) { BuildCar(car, police); });
    }

    // A car placed by hand on a lane point, driving towards it from where it stands.
    CarParts CarAt(Vector3 at, WayPoint* first, bool police = false) {
        GameObject* car = Instantiate(CarTemplate(police), at, Quaternion::identity());
        CarParts parts = CarParts::Of(car);
        // Set on the copy, not the template, so call this before stepping. A null point is allowed
        // and gives a car without a lane.
        parts.navigator->CurrentWayPoint = first;
        return parts;
    }

    void PlayerAt(Vector3 p) { player->transform()->set_position(p); }

    GameObject* player = nullptr;
    GameManager* game = nullptr;
};

}  // namespace fh::test
