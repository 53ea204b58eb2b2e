#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "world/CarArtificialIntelligence.h"

namespace fh {

// A traffic car's damage: light then heavy smoke, at zero health an explosion,
// a burnt body, the wheels gone and the car off the road three seconds later,
// reported to its spawner. A police car lets its officer out at the first hit.
class TrafficCarHealth : public Behaviour {
public:
    // The death's push on the wreck, and how long it stays on the road.
    static constexpr float kExplosionForce = 199999.0f;
    static constexpr float kExplosionRadius = 11.0f;
    static constexpr float kRemoveAfter = 3.0f;
    static constexpr float kSpinOutSeconds = 1.0f;
    static constexpr float kResetScale = 0.75f;

    TrafficCarHealth();

    int Health = 0;
    int _Health = 0;  // the designer's health, restored on reset
    int LifeValue = 0;
    Ref<GameObject> LightSmoke, HeavySmoke;
    std::vector<Ref<GameObject>> Wheels;  // hidden when the car dies
    Ref<Renderer> BodyMesh;
    Material DeathMaterial;
    Ref<GameObject> DeathExplosion;
    Material OriginalBodyMaterial;
    int LowHealth = 0;  // heavy smoke at or below it
    bool PoliceTrafficCar = false;
    Ref<GameObject> PoliceManSpot;
    Prefab PoliceMan;
    bool PoliceOut = false;  // the officer is out in this life
    bool Hit = false;        // the police car was hit in this life
    bool ForceCollision = false;  // spinning out
    float Turn = 0, TurnMultiplier = 0;
    int Randomizer = 0;  // spin axis: 0 up, 1 right, 2 forward
    bool IsDead = false;
    Ref<CarArtificialIntelligence> CarSensor;
    bool DummyCar = false;  // no sensor

    void Awake() override;
    // One physics step of a spin-out: the torque about the drawn axis.
    void SpinStep();

    void DealDamage(int Damage);
    void ManageSmoke();
    void CheckDeath();
    void Dead();
    void DeadWithoutExplosion();
    void RemoveCar();
    void ResetCar();
    void ToggleWheels(bool On);
    void TurnOnForceCollision();
    void ResetForceCollision();
    void InstantiatePoliceman();
    void OnHit() {}

private:
    void ReportLoss();
    void SensorOff();
    // A wreck and a spinning car are thrown about by the physics; a car on the
    // lane is moved by its controller, so its body keeps how it was made.
    void LetPhysicsMove(bool on);

    bool madeKinematic_ = false;
};

}  // namespace fh
