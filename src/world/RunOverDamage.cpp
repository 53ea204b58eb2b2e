/*
 * Filters collisions by the Player tag and by speed before passing Damage on to Health.
 */
#include "world/RunOverDamage.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "world/EnemyHealth.h"

namespace fh {

void RunOverDamage::OnCollisionEnter(Collision& collision) {
    const Collider* other = collision.collider;
    if (!other || !other->CompareTag("Player")) return;
    // Compares squares to save a root: at 6 the limit is 36.
    if (collision.relativeVelocity.sqrMagnitude() < MinimumSpeed * MinimumSpeed) return;
    if (EnemyHealth* health = Health.get()) health->DealDamage(Damage);
}

}  // namespace fh
