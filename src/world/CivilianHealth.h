#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class HumanAI;
class Renderer;

// A lane walker's health, on its root: at zero it dies, showing its death doll
// (or, thrown by a force, its body double) and reporting the loss to its
// spawner; the spawner's reset brings it back walking, unarmed.
class CivilianHealth : public Behaviour {
public:
    // The push on the body double's first part, whatever force the caller names.
    static constexpr float kExternalForce = 75000.0f;

    int Health = 0;
    int _Health = 0;  // the designer's health, saved at creation
    int LifeValue = 0;
    // The walker's drawn parts: a figure is several boxes, hidden and shown together.
    std::vector<Ref<Renderer>> CharacterRenderer;
    Ref<GameObject> DeathDoll;  // shown on a plain death
    Ref<GameObject> BodyDouble;  // shown on a death by force; its first child carries a rigid body
    bool IsDead = false;
    bool IsFemale = false;
    Ref<HumanAI> Intelligence;  // the walker's brain

    void Awake() override;

    void DealDamage(int Damage);
    void Die();
    void DieFromExternalForce(Vector3 DirectionOfForce, float ForceMagnitude);
    void Reset();
    void OnHit() {}

private:
    // The death's steps shared by both kinds; false when the walker was dead already.
    bool Fall(const Ref<GameObject>& shown);
    void ReportLoss();
    void ShowRenderers(bool on);

    bool madeKinematic_ = false;
    float walkingSpeed_ = 0;  // the movement controller's own speed
};

}  // namespace fh
