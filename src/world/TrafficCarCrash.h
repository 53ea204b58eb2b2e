#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

struct Collision;

// Turns the player's vehicle running into a traffic car into damage, by how
// hard the hit was: the impulse the physics step needed to keep them apart.
class TrafficCarCrash : public Behaviour {
public:
    float ImpulsePerDamage = 1000.0f;  // newton seconds for one point of health
    float MinimumImpulse = 1000.0f;    // softer touches do no harm

    void OnCollisionEnter(Collision& collision) override;

    // The damage of a hit of that impulse.
    int DamageOf(float impulse) const;
};

}  // namespace fh
