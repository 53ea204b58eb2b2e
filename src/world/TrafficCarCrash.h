#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

struct Collision;

// Turns the player's vehicle running into a traffic car into damage, by how
// hard the touch was: the impulse the physics steps needed to keep them apart,
// added up from the first contact to the last. A hard hit does its damage at
// once; a vehicle that keeps pushing a held car wears it down until it gives.
class TrafficCarCrash : public Behaviour {
public:
    float ImpulsePerDamage = 1000.0f;  // newton seconds for one point of health
    float MinimumImpulse = 1000.0f;    // a touch softer than this in all does no harm

    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionStay(Collision& collision) override;
    void OnCollisionExit(Collision& collision) override;

    // The damage of a touch of that impulse in all.
    int DamageOf(float impulse) const;

private:
    void Add(const Collision& collision);

    float touch_ = 0;  // impulse of the player's touch so far
    int dealt_ = 0;    // damage that touch has done
};

}  // namespace fh
