#include "world/CivilianHealth.h"

#include <climits>

#include "common/Switches.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "world/CharacterHitDetector.h"
#include "world/CharacterNavigationController.h"
#include "world/HumanAI.h"
#include "world/LifeParent.h"
#include "world/WayPointNavigator.h"

namespace fh {

// The scene's events reach these by name.
CivilianHealth::CivilianHealth() {
    Operation("Die", [this] { Die(); });
    Operation("Reset", [this] { Reset(); });
    Operation("OnHit", [this] { OnHit(); });
}

// The reset puts these three saved values back, so they are read before play can change them.
void CivilianHealth::Awake() {
    _Health = Health;
    if (const Rigidbody* body = GetComponent<Rigidbody>()) madeKinematic_ = body->isKinematic();
    if (const auto* controller = GetComponent<CharacterNavigationController>()) walkingSpeed_ = controller->MovementSpeed;
    if (!Intelligence) Intelligence = gameObject()->GetComponentInChildren<HumanAI>(true);
}

void CivilianHealth::DealDamage(int Damage) {
    // INT_MIN has no positive counterpart in an int, so negating it would overflow; INT_MAX stands
    // in. With 30 health, 50 damage leaves -20 and the walker dies.
    Health = Mathf::SaturatingAdd(Health, Damage == INT_MIN ? INT_MAX : -Damage);
    if (Health <= 0) Die();
}

void CivilianHealth::Die() { Fall(DeathDoll); }

void CivilianHealth::DieFromExternalForce(Vector3 DirectionOfForce, float /*ForceMagnitude*/) {
    // A walker already dead gets no second push. Fall shows the double first, so the force goes to
    // a body already on show.
    if (!Fall(BodyDouble)) return;
    GameObject* body = BodyDouble.get();
    Transform* first = body && body->transform()->childCount() > 0 ? body->transform()->GetChild(0) : nullptr;
    Rigidbody* part = first ? first->gameObject()->GetComponent<Rigidbody>() : nullptr;
    if (!part) {
        Debug::LogError("CivilianHealth on " + HierarchyPath() + ": the body double has no first part with a rigid body to push");
        return;
    }
    // The direction is not normalized: a vector of length 2 pushes with 150000, one of length 1
    // with 75000.
    part->AddForce(DirectionOfForce * kExternalForce);
}

bool CivilianHealth::Fall(const Ref<GameObject>& shown) {
    if (IsDead) return false;
    // Set before the other steps, so a further death during them or later returns at once and the
    // loss is reported once per life.
    IsDead = true;
    HumanAI* brain = Intelligence.get();
    if (brain && brain->OnVengence) brain->DeactivateAI();
    ReportLoss();
    if (auto* body = GetComponent<Rigidbody>()) body->set_isKinematic(true);
    Enable<CharacterNavigationController>(*this, false);
    Enable<CharacterHitDetector>(*this, false);
    Enable<Animator>(*this, false);
    Enable<WayPointNavigator>(*this, false);
    ShowRenderers(false);
    Show(shown, true);
    return true;
}

void CivilianHealth::ReportLoss() { LifeParent::ReportLoss(*this, "CivilianHealth"); }

void CivilianHealth::ShowRenderers(bool on) {
    for (const Ref<Renderer>& r : CharacterRenderer)
        if (Renderer* renderer = r.get()) renderer->set_enabled(on);
}

void CivilianHealth::Reset() {
    Health = _Health;
    // A walker moved by its controller keeps the kinematic body it was made with.
    if (auto* body = GetComponent<Rigidbody>()) body->set_isKinematic(madeKinematic_);
    if (auto* controller = GetComponent<CharacterNavigationController>()) {
        // The player's body in its volume stopped it; switched off meanwhile, the
        // volume never saw the player leave, which would have set it going again.
        controller->MovementSpeed = walkingSpeed_;
        controller->set_enabled(true);
    }
    HumanAI* brain = Intelligence.get();
    // Only a brain that had turned to vengeance needs undoing: its sphere collider gives way to
    // the box again and both hostile flags go down.
    if (brain && brain->OnVengence) {
        Enable<SphereCollider>(*this, false);
        Enable<BoxCollider>(*this, true);
        brain->OnVengence = false;
        brain->IsNowHostile = false;
    }
    if (auto* detector = GetComponent<CharacterHitDetector>()) {
        // A knock-down of the last life, cut short by the death, is over.
        detector->Once = false;
        detector->AnimationFrameCounter = 0;
        if (HumanAI* detectorBrain = detector->AI.get()) detectorBrain->Hit = false;
        detector->set_enabled(true);
        if (HumanAI* detectorBrain = detector->AI.get()) detectorBrain->gameObject()->SetActive(true);
    }
    if (brain) brain->set_enabled(true);
    if (auto* anim = GetComponent<Animator>()) {
        // A trigger left waiting from the last life could fire as soon as the animator runs, so
        // all are cleared before Walk is set.
        for (const char* trigger : {"Idle", "Walk", "Kicked", "AggressiveMode", "FallFront", "FallBack"})
            anim->ResetTrigger(trigger);
        anim->SetTrigger("Walk");
        anim->SetBool("Shooting", false);
        anim->set_enabled(true);
    }
    Enable<WayPointNavigator>(*this, true);
    ShowRenderers(true);
    // Until this is cleared Fall refuses every death; it comes last, when the walker is whole
    // again.
    IsDead = false;
}

}  // namespace fh
