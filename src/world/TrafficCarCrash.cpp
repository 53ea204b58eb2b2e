/*
 * Adds up the impulse of one touch and deals only the damage not yet dealt for it. Enter and exit
 * clear both totals, so separate touches do not add up.
 */
#include "world/TrafficCarCrash.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "world/TrafficCarHealth.h"

namespace fh {

namespace {
bool FromPlayer(const Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Player")) return true;
    return c.rigidbody && c.rigidbody->CompareTag("Player");
}
}  // namespace

int TrafficCarCrash::DamageOf(float impulse) const {
    // Written as negated comparisons so that NaN also ends in 0.
    if (!(impulse >= MinimumImpulse) || !(ImpulsePerDamage > 0)) return 0;
    const float points = std::floor(impulse / ImpulsePerDamage);
    // Converting a float beyond the int range is undefined, so it is capped first.
    if (!(points < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(points);
}

void TrafficCarCrash::OnCollisionEnter(Collision& collision) {
    if (!FromPlayer(collision)) return;
    touch_ = 0;
    dealt_ = 0;
    Add(collision);
}

void TrafficCarCrash::OnCollisionStay(Collision& collision) {
    if (FromPlayer(collision)) Add(collision);
}

void TrafficCarCrash::OnCollisionExit(Collision& collision) {
    if (!FromPlayer(collision)) return;
    touch_ = 0;
    dealt_ = 0;
}

void TrafficCarCrash::Add(const Collision& collision) {
    touch_ += collision.impulse.magnitude();
    // At 1000 per point, a touch of 1500 deals 1; another 700 makes 2200, worth 2, so 1 more is
    // dealt.
    const int damage = DamageOf(touch_) - dealt_;
    if (damage <= 0) return;
    dealt_ += damage;
    if (TrafficCarHealth* health = GetComponent<TrafficCarHealth>()) health->DealDamage(damage);
}

}  // namespace fh
