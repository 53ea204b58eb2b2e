/*
 * Moves a line of animals along a path of points by distance travelled rather than by physics.
 * Enabling the path renews the counting volumes and gives each animal a starting distance; every
 * fixed step then advances those distances, and PointAt turns each one into a position and
 * heading.
 */
#include "level/AnimalWalk.h"

#include <cstddef>

#include "level/Coindestroy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace fh {

void AnimalWalk::OnEnable() {
    RenewCounters();
    LineUp();
}

// A copy missing any of its volumes is hidden at once (its colliders leave the
// physics world now, not at the end of the frame) and replaced.
void AnimalWalk::RenewCounters() {
    if (!counters) return;
    GameObject* root = countersRoot.get();
    // A full set is kept: with counterCount 4, four volumes stay in use, but three cause a new
    // copy.
    if (root && static_cast<int>(root->GetComponentsInChildren<Coindestroy>(true).size()) >= counterCount) return;
    if (root) {
        root->SetActive(false);
        Object::Destroy(root);
    }
    countersRoot = Instantiate(counters, transform());
}

void AnimalWalk::LineUp() {
    // Cleared before the early return, so without a group or points FixedUpdate finds no distances
    // and moves nothing.
    travelled_.clear();
    GameObject* group = animals.get();
    if (!group || points.empty()) return;
    int i = 0;
    for (Transform* animal : group->transform()->children()) {
        // With a spacing of 1.8 the animals start at 0, -1.8 and -3.6 metres, so they reach the
        // first point one after another.
        travelled_.push_back(-spacing * static_cast<float>(i++));
        Vector3 heading;
        Vector3 at = PointAt(travelled_.back(), heading);
        animal->SetPositionAndRotation(at, Quaternion::LookRotation(heading));
    }
}

// Before the first point the queue stands along the first leg, extended backwards.
Vector3 AnimalWalk::PointAt(float distance, Vector3& heading) const {
    heading = Vector3::forward();
    if (points.size() < 2) return points.empty() ? Vector3{} : points.front();
    heading = (points[1] - points[0]).normalized();
    if (distance <= 0) return points[0] + heading * distance;
    for (std::size_t i = 1; i < points.size(); ++i) {
        Vector3 leg = points[i] - points[i - 1];
        float length = leg.magnitude();
        // A leg of almost no length keeps the previous heading, which avoids dividing by zero.
        if (length > 1e-4f) heading = leg / length;
        if (distance <= length) return points[i - 1] + heading * distance;
        // What remains is measured from the next point: 7 metres on legs of 4 and 6 ends 3 metres
        // into the second.
        distance -= length;
    }
    return points.back();
}

void AnimalWalk::FixedUpdate() {
    GameObject* group = animals.get();
    if (!group || !group->activeInHierarchy()) return;
    const auto& walkers = group->transform()->children();
    float step = speed * Time::fixedDeltaTime();
    // Distances belong to child indices from LineUp, so the second bound covers children added
    // since then.
    for (std::size_t i = 0; i < walkers.size() && i < travelled_.size(); ++i) {
        travelled_[i] += step;
        Vector3 heading;
        Vector3 at = PointAt(travelled_[i], heading);
        walkers[i]->SetPositionAndRotation(at, Quaternion::LookRotation(heading));
    }
}

}  // namespace fh
