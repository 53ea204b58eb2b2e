/*
 * Carries a traffic car through damage, death and reuse. DealDamage lowers Health, updates the
 * smoke and calls Dead at zero; DeadWithoutExplosion is the quiet way out. Both report the loss to
 * the spawner, guarded by IsDead so that one life is reported once, and ResetCar later undoes the
 * death for the next life. Separately, TurnOnForceCollision starts a timed spin whose torque comes
 * from SpinStep.
 */
#include "world/TrafficCarHealth.h"

#include <climits>

#include "common/Switches.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "world/CharacterNavigationController.h"
#include "world/LifeParent.h"
#include "world/TrafficCarSpinOut.h"
#include "world/WayPointNavigator.h"

namespace fh {

TrafficCarHealth::TrafficCarHealth() {
    // These names must match the strings used with Invoke and CancelInvoke below.
    Operation("RemoveCar", [this] { RemoveCar(); });
    Operation("ResetForceCollision", [this] { ResetForceCollision(); });
}

void TrafficCarHealth::Awake() {
    if (Renderer* body = BodyMesh.get()) OriginalBodyMaterial = body->material();
    // Integer division: a Health of 100 gives 33. _Health keeps the full value for ResetCar.
    LowHealth = Health / 3;
    _Health = Health;
    // Remembers how the body was made, so that LetPhysicsMove changes only bodies that started out
    // kinematic.
    if (const Rigidbody* body = GetComponent<Rigidbody>()) madeKinematic_ = body->isKinematic();
    if (!DummyCar && !CarSensor)
        Debug::LogError("TrafficCarHealth on " + HierarchyPath() + ": no CarSensor and not a DummyCar; sensor steps are skipped");
}

void TrafficCarHealth::DealDamage(int Damage) {
    // Negating INT_MIN would overflow, so it is replaced by INT_MAX; the saturating sum keeps
    // Health from wrapping round.
    Health = Mathf::SaturatingAdd(Health, Damage == INT_MIN ? INT_MAX : -Damage);
    ManageSmoke();
    if (Health < 1) Dead();
    // The first damage of a life brings the officer out, even when it also destroys the car; Hit
    // stops later damage from doing so.
    if (PoliceTrafficCar && !Hit) {
        InstantiatePoliceman();
        Hit = true;
    }
}

void TrafficCarHealth::ManageSmoke() {
    // With LowHealth at 33, a car at 34 shows light smoke and one at 33 heavy smoke; at 0 or below
    // the next block hides both.
    if (LowHealth >= Health) {
        Show(LightSmoke, false);
        Show(HeavySmoke, true);
    } else {
        Show(LightSmoke, true);
    }
    if (Health <= 0) {
        Show(LightSmoke, false);
        Show(HeavySmoke, false);
    }
    if (!DummyCar)
        if (CarArtificialIntelligence* sensor = CarSensor.get()) Show(sensor->BrakeLights, false);
}

void TrafficCarHealth::CheckDeath() {
    if (Health <= 0) Dead();
}

void TrafficCarHealth::ReportLoss() { LifeParent::ReportLoss(*this, "TrafficCarHealth"); }

void TrafficCarHealth::SensorOff() {
    if (DummyCar) return;
    CarArtificialIntelligence* sensor = CarSensor.get();
    if (!sensor) return;
    Show(sensor->BrakeLights, false);
    sensor->TurnOffRadar();
    // A wreck holds for nobody: its brake lights stay off until the reset wakes the sensor.
    sensor->set_enabled(false);
}

void TrafficCarHealth::LetPhysicsMove(bool on) {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body && madeKinematic_) body->set_isKinematic(!on);
}

void TrafficCarHealth::Dead() {
    // A wreck can be damaged again, and without this check it would report its loss and explode a
    // second time.
    if (IsDead) return;
    Show(LightSmoke, false);
    Show(HeavySmoke, false);
    Show(DeathExplosion, true);
    // A kinematic body ignores forces, so it has to be released before the explosion pushes it.
    LetPhysicsMove(true);
    if (Rigidbody* body = GetComponent<Rigidbody>())
        body->AddExplosionForce(kExplosionForce, transform()->position(), kExplosionRadius);
    if (Renderer* mesh = BodyMesh.get()) mesh->set_material(DeathMaterial);
    ToggleWheels(false);
    ReportLoss();
    Enable<CharacterNavigationController>(*this, false);
    Enable<Animator>(*this, false);
    Enable<WayPointNavigator>(*this, false);
    SensorOff();
    ForceCollision = false;
    IsDead = true;
    Invoke("RemoveCar", kRemoveAfter);
}

// Leaves the material, wheels and physics as they are and sets no removal timer; hiding the car is
// up to the caller. A car already dead is not reported again.
void TrafficCarHealth::DeadWithoutExplosion() {
    if (!IsDead) {
        ReportLoss();
        Enable<CharacterNavigationController>(*this, false);
        if (!PoliceTrafficCar) Enable<Animator>(*this, false);
        Enable<WayPointNavigator>(*this, false);
        SensorOff();
        ForceCollision = false;
    }
    IsDead = true;
}

void TrafficCarHealth::RemoveCar() { gameObject()->SetActive(false); }

void TrafficCarHealth::ResetCar() {
    // A removal still pending from the last life would take the new one off the road.
    CancelInvoke("RemoveCar");
    // Together with clearing Hit below, this lets a police car send out an officer again in its
    // new life.
    PoliceOut = false;
    // Takes a body made kinematic back from the free movement that Dead gave it.
    LetPhysicsMove(false);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->set_constraints(RigidbodyConstraints::FreezeRotationZ);
    if (auto* controller = GetComponent<CharacterNavigationController>()) {
        controller->RestartPower();
        controller->set_enabled(true);
    }
    if (!PoliceTrafficCar) {
        Enable<Animator>(*this, false);
        transform()->set_localScale(Vector3::one() * kResetScale);
    }
    Enable<WayPointNavigator>(*this, true);
    if (!DummyCar)
        if (CarArtificialIntelligence* sensor = CarSensor.get()) {
            Show(sensor->BrakeLights, false);
            sensor->set_enabled(true);
        }
    if (Renderer* mesh = BodyMesh.get()) mesh->set_material(OriginalBodyMaterial);
    Show(DeathExplosion, false);
    ToggleWheels(true);
    // Health must be back above zero before the car is used again, or CheckDeath would kill it at
    // once.
    Health = _Health;
    if (PoliceTrafficCar) Hit = false;
    IsDead = false;
}

void TrafficCarHealth::ToggleWheels(bool On) {
    for (const Ref<GameObject>& wheel : Wheels) Show(wheel, On);
}

void TrafficCarHealth::TurnOnForceCollision() {
    ForceCollision = true;
    // Turn and TurnMultiplier are multiplied in SpinStep, so the torque lies between 25 × 25 = 625
    // and 50 × 50 = 2500 for the whole spin.
    Turn = Random::Range(25.0f, 50.0f);
    TurnMultiplier = Random::Range(25.0f, 50.0f);
    Randomizer = Random::Range(0, 3);
    LetPhysicsMove(true);
    // The steps' torque comes from a helper that runs only while a car spins.
    TrafficCarSpinOut* spin = GetComponent<TrafficCarSpinOut>();
    // The helper is added once and reused by later spins.
    if (!spin) spin = gameObject()->AddComponent<TrafficCarSpinOut>();
    spin->Health = this;
    spin->set_enabled(true);
    Invoke("ResetForceCollision", kSpinOutSeconds);
}

void TrafficCarHealth::ResetForceCollision() {
    ForceCollision = false;
    // A car that died during the spin stays under physics, so the wreck is not frozen in the
    // middle of its movement.
    if (!IsDead) LetPhysicsMove(false);
}

void TrafficCarHealth::SpinStep() {
    if (!ForceCollision) return;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    const Transform* t = transform();
    // Randomizer is drawn once per spin, so the car keeps to one of its own axes: 0 is up, 1 is
    // right and 2 is forward.
    const Vector3 axis = Randomizer == 0 ? t->up() : (Randomizer == 1 ? t->right() : t->forward());
    body->AddTorque(axis * (Turn * TurnMultiplier), ForceMode::Impulse);
    Debug::Log("PHYSICS");
}

void TrafficCarHealth::InstantiatePoliceman() {
    if (PoliceOut) return;
    // The car loses its power before the officer is made, so it is stopped even if the template is
    // empty.
    if (auto* controller = GetComponent<CharacterNavigationController>()) controller->KillPower();
    const GameObject* spot = PoliceManSpot.get();
    const Transform* at = spot ? spot->transform() : transform();
    if (!Instantiate(PoliceMan, at->position(), at->rotation()))
        Debug::LogError("TrafficCarHealth on " + HierarchyPath() + ": police car without an officer template");
    // Set after a failed attempt too, so the error is not repeated before the next ResetCar.
    PoliceOut = true;
}

}  // namespace fh
