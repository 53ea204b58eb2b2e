#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/QueryFilter.h"
#include "platform/physics/RaycastHit.h"

class btConvexShape;
class btTransform;

namespace fh {

class Collider;
class PhysicsWorld;

// Ray, sweep and overlap queries against one physics world (its queries()).
// Directions need not be unit length; distances are in metres. Each query first
// applies the world's pending rebuilds, and sees where things stood after the
// last step (SyncTransforms pushes later moves).
class PhysicsQueries {
public:
    explicit PhysicsQueries(PhysicsWorld& world);
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter = {});
    // Every collider on the ray, nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       const QueryFilter& filter = {});
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit& hit,
                    const QueryFilter& filter = {});
    // A capsule between the centres of its two caps, swept along `direction`.
    bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                     RaycastHit& hit, const QueryFilter& filter = {});
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, const QueryFilter& filter = {});

private:
    bool ValidQuery(Vector3 origin, Vector3 direction, float maxDistance, const char* what) const;
    bool ConvexCast(const btConvexShape& shape, const btTransform& from, Vector3 direction, float distance,
                    RaycastHit& hit, const QueryFilter& filter);
    bool HitsTriggers(const QueryFilter& filter) const;
    int IgnoreId(const QueryFilter& filter) const;

    PhysicsWorld& world_;
};

}  // namespace fh
