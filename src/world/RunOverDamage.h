#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class EnemyHealth;

// The scene's way of hurting an armed character: a player's vehicle that runs
// into its body at MinimumSpeed or faster deals Damage to its health. One
// pushed aside at walking pace, or bumped by the player on foot, is not hurt.
class RunOverDamage : public Behaviour {
public:
    Ref<EnemyHealth> Health;
    float MinimumSpeed = 6.0f;  // metres per second, the vehicle against the body
    int Damage = 100;

    void OnCollisionEnter(Collision& collision) override;
};

}  // namespace fh
