#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {
class CharacterHitDetector;
class CivilianHealth;
}  // namespace fh

namespace fh::content::level {

// A lane walker run into by the player's vehicle at speed dies thrown along the
// vehicle's way, its body double flying from the pose the walker had; slower,
// its hit volume only knocks it down. An armed or dead walker is left alone.
class WalkerImpact : public Behaviour {
public:
    float deadlySpeed = 12;  // metres per second over the ground
    Ref<CivilianHealth> health;
    Ref<CharacterHitDetector> detector;
    Ref<GameObject> model;       // the walking figure
    Ref<GameObject> bodyDouble;  // its ragdoll twin, with the same parts

    void OnTriggerEnter(Collider& other) override;

private:
    void PoseBodyDouble() const;
};

}  // namespace fh::content::level
