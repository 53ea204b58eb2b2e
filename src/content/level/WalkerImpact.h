#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {
class CharacterHitDetector;
class CivilianHealth;
class HumanAI;
}  // namespace fh

namespace fh::content::level {

// A lane walker run into by the player's vehicle at speed dies thrown along the
// vehicle's way, its body double flying from the pose the walker had; slower,
// its hit volume only knocks it down. An armed walker, whose hit volume is off,
// is run over when the vehicle's body reaches its middle.
class WalkerImpact : public Behaviour {
public:
    static constexpr float kReach = 0.4f;  // metres round the vehicle's box that still meet an armed walker

    float deadlySpeed = 12;  // metres per second over the ground
    Ref<CivilianHealth> health;
    Ref<CharacterHitDetector> detector;
    Ref<HumanAI> brain;
    Ref<GameObject> model;       // the walking figure
    Ref<GameObject> bodyDouble;  // its ragdoll twin, with the same parts

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void ThrowIfFast(const Collider& other);
    void PoseBodyDouble() const;
};

}  // namespace fh::content::level
