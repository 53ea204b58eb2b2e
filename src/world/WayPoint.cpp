/*
 * Gives lane followers a random spot across the lane, and keeps the occupied flag up to date from
 * trigger events.
 */
#include "world/WayPoint.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace fh {

Vector3 WayPoint::GetPosition() const {
    const Transform* t = transform();
    const Vector3 centre = t->position();
    // The spot lies between the right edge a and the left edge b: with Width 4, a draw of 0.25
    // lands 1 unit right of the centre.
    const Vector3 half = t->right() * (Width / 2);
    const Vector3 a = centre + half;
    const Vector3 b = centre - half;
    return a + (b - a) * Mathf::Clamp01(Random::value());
}

bool WayPoint::Occupies(const Collider& other) { return other.CompareTag("TrafficCar") || other.CompareTag("Player"); }

void WayPoint::OnTriggerEnter(Collider& other) {
    if (Occupies(other)) isOccupied = true;
}

void WayPoint::OnTriggerExit(Collider& other) {
    if (Occupies(other)) isOccupied = false;
}

}  // namespace fh
