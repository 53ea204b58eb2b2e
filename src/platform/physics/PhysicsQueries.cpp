/*
 * Answers ray, sweep and overlap queries by running Bullet's world tests with callbacks that
 * filter and collect hits. A query checks its arguments, flushes the world's pending rebuilds,
 * then bundles the filter, the trigger choice and the ignored body's id into a QueryRules for its
 * callback. Bullet asks needsCollision about whole objects first; addSingleResult then maps a hit
 * to a collider and filters again, since one compound body can hold colliders that pass and others
 * that do not. Rays and sweeps yield fractions of the cast length, which become metres before
 * FillHit stores them.
 */
#include "platform/physics/PhysicsQueries.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {

// Queries take any direction that passed ValidQuery; normalized() would zero the very short ones.
Vector3 Unit(Vector3 direction) { return direction / direction.magnitude(); }

// For a compound shape Bullet puts the child's index in the triangle index. ColliderOf reads it
// only for body objects, so a lone mesh's triangle number is ignored.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// The unsigned cast makes a mask with the top bit set shift in zeros. Mask 256 with layer 8 gives
// 256 >> 8 = 1, a match; layer 7 gives 2, whose low bit is 0.
bool LayerInMask(int mask, const Collider& c) { return (static_cast<unsigned>(mask) >> c.gameObject()->layer()) & 1u; }

// What a query callback needs besides the filter: whether triggers count, and the
// same-body id of the asker's own body (0: none).
struct QueryRules {
    const QueryFilter& filter;
    bool triggers;
    int ignoreBodyId;
};

// Object-level part of a query filter (the layer is checked per collider, since
// the children of a compound body may sit on different layers).
bool ColliderPasses(const Collider& c, const QueryRules& rules) {
    if (!rules.triggers && c.isTrigger()) return false;
    if (!LayerInMask(rules.filter.layerMask, c)) return false;
    // Runs last, after the cheaper tests. It may be asked about one collider several times in a
    // query, at object level and again per hit, so its answer should not change between calls.
    return !rules.filter.accept || rules.filter.accept(c);
}

// Whether any collider a hit on the object could name passes: one none of whose
// colliders would count (a building under a ground-only ray, the asking truck's
// own parts) is left out before its shape is tested.
bool SomeColliderPasses(const btCollisionObject* o, const QueryRules& rules) {
    if (o->getUserIndex3() == bt::kColliderObject)
        return ColliderPasses(*static_cast<const Collider*>(o->getUserPointer()), rules);
    for (const Collider* c : PhysicsWorld::BodyCollidersOf(o))
        if (c && ColliderPasses(*c, rules)) return true;
    return false;
}

bool ObjectPasses(const btCollisionObject* o, const QueryRules& rules) {
    if (o->getUserIndex3() == bt::kNone) return false;
    if (!rules.triggers && !o->hasContactResponse()) return false;
    int body = o->getUserIndex2();
    // Static objects carry body id 0, so without the first test a query that ignores nobody would
    // skip all of them. A body's attached triggers carry its id and are left out with it.
    if (rules.ignoreBodyId != 0 && body == rules.ignoreBodyId) return false;
    return SomeColliderPasses(o, rules);
}

void FillHit(RaycastHit& hit, Collider& c, Vector3 point, Vector3 normal, float distance) {
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = &c;
    hit.gameObject = c.gameObject();
    hit.rigidbody = c.attachedRigidbody();
    // For a part of a compound body this is the body's transform, while gameObject stays the
    // part's own.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c.transform();
}

// Keeps the nearest hit that passes. Returning an unchanged fraction lets the ray go on through a
// rejected collider; returning a smaller one shortens it, so Bullet can skip what lies beyond.
// After a hit at 0.5, one at 0.7 is refused and one at 0.3 takes over.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(const QueryRules& r) : rules(r) {}
    // Replaces the base class's group and mask test, so collision groups and the layer matrix have
    // no say in queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), rules);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (!c || !ColliderPasses(*c, rules) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    QueryRules rules;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
};

// Collects hits in the order Bullet finds them, with repeats; RaycastAll sorts and thins the list.
struct AllRays final : btCollisionWorld::RayResultCallback {
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    explicit AllRays(const QueryRules& r) : rules(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), rules);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (!c || !ColliderPasses(*c, rules)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        found.push_back({c, r.m_hitFraction, n});
        return m_closestHitFraction;  // keep going: every hit counts
    }
    QueryRules rules;
    std::vector<Found> found;
};

// Like ClosestRay for a moving shape; it also keeps the contact point, which need not lie on the
// centre's path.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const QueryRules& r, const btVector3& d) : rules(r), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), rules);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!c || !ColliderPasses(*c, rules) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the sweep is leaving (or sliding along) does not stop it.
        if (n.dot(direction) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = n;
        point = r.m_hitPointLocal;  // world space for sweeps
        return r.m_hitFraction;
    }
    QueryRules rules;
    btVector3 direction;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

// Gathers each collider once, however many contact points it gives.
struct SphereOverlaps final : btCollisionWorld::ContactResultCallback {
    SphereOverlaps(const QueryRules& r, const btCollisionObject* p) : rules(r), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), rules);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // The child index must come from the same side as the object, or a compound body would
        // name the wrong part.
        Collider* c = PhysicsWorld::ColliderOf(other, probeFirst ? index1 : index0);
        if (c && ColliderPasses(*c, rules) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    QueryRules rules;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
};

}  // namespace

PhysicsQueries::PhysicsQueries(PhysicsWorld& world) : world_(world) {}

bool PhysicsQueries::HitsTriggers(const QueryFilter& filter) const {
    switch (filter.triggers) {
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::Ignore: return false;
        default: return world_.queriesHitTriggers;
    }
}

int PhysicsQueries::IgnoreId(const QueryFilter& filter) const {
    return world_.BodyIdOf(filter.ignoreBody);
}

bool PhysicsQueries::ValidQuery(Vector3 origin, Vector3 direction, float maxDistance, const char* what) const {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        Debug::LogError(fmt::format("Physics.{}: origin {}, direction {} and distance {:g} must be finite; no hit", what,
                                    bt::Text(origin), bt::Text(direction), maxDistance));
        return false;
    }
    // The limit is a squared length, so directions shorter than about 1e-6 are refused; Unit
    // relies on this to avoid dividing by zero.
    if (direction.sqrMagnitude() < 1e-12f) {
        Debug::LogError(fmt::format("Physics.{}: the direction is zero; no hit", what));
        return false;
    }
    // A zero or negative distance is a quiet miss, with no error line. Infinity passes and is cut
    // to kMaxQueryDistance later.
    return maxDistance > 0;
}

bool PhysicsQueries::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                             const QueryFilter& filter) {
    if (!ValidQuery(origin, direction, maxDistance, "Raycast")) return false;
    // Must precede the test: a body whose collider changed is out of Bullet until Flush rebuilds
    // it, and the ray would miss it.
    world_.Flush();
    Vector3 dir = Unit(direction);
    float length = std::min(maxDistance, bt::kMaxQueryDistance);
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
    ClosestRay cb(QueryRules{filter, HitsTriggers(filter), IgnoreId(filter)});
    world_.bullet().rayTest(from, to, cb);
    if (!cb.collider) return false;
    // With length 50 and fraction 0.2 the hit lies 10 m along the ray. On a miss, hit is left
    // untouched.
    float fraction = cb.m_closestHitFraction;
    FillHit(hit, *cb.collider, origin + dir * (length * fraction), bt::FromBt(cb.normal), length * fraction);
    return true;
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                   const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    if (!ValidQuery(origin, direction, maxDistance, "RaycastAll")) return hits;
    world_.Flush();
    Vector3 dir = Unit(direction);
    float length = std::min(maxDistance, bt::kMaxQueryDistance);
    AllRays cb(QueryRules{filter, HitsTriggers(filter), IgnoreId(filter)});
    world_.bullet().rayTest(bt::ToBt(origin), bt::ToBt(origin + dir * length), cb);
    // Sorting makes the first hit seen of a collider its nearest: A at 0.6, B at 0.4, A at 0.2
    // becomes A, B, A, and the loop keeps A at 0.2 and B at 0.4.
    std::sort(cb.found.begin(), cb.found.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    for (const AllRays::Found& f : cb.found) {
        // A mesh is hit where the ray enters and leaves: one hit per collider, the nearest.
        bool seen = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == f.collider; });
        if (seen) continue;
        RaycastHit& h = hits.emplace_back();
        FillHit(h, *f.collider, origin + dir * (length * f.fraction), bt::FromBt(f.normal), length * f.fraction);
    }
    return hits;
}

// Shared by both casts, which must run ValidQuery first. The shape keeps its rotation while it
// moves.
bool PhysicsQueries::ConvexCast(const btConvexShape& shape, const btTransform& from, Vector3 direction, float distance,
                                RaycastHit& hit, const QueryFilter& filter) {
    world_.Flush();
    Vector3 dir = Unit(direction);
    float length = std::min(distance, bt::kMaxQueryDistance);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + bt::ToBt(dir * length));
    ClosestSweep cb(QueryRules{filter, HitsTriggers(filter), IgnoreId(filter)}, bt::ToBt(dir));
    world_.bullet().convexSweepTest(&shape, from, to, cb, 0.0f);
    if (!cb.collider) return false;
    // The distance is how far the shape travelled, not how far away the point is: a sphere of
    // radius 1 cast down from 10 m above a flat floor gives about 9.
    FillHit(hit, *cb.collider, bt::FromBt(cb.point), bt::FromBt(cb.normal), length * cb.m_closestHitFraction);
    return true;
}

bool PhysicsQueries::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit& hit,
                                const QueryFilter& filter) {
    if (!ValidQuery(origin, direction, maxDistance, "SphereCast")) return false;
    if (!(std::isfinite(radius) && radius > 0)) {
        Debug::LogError(fmt::format("Physics.SphereCast: radius {:g} must be positive and finite; no hit", radius));
        return false;
    }
    btSphereShape sphere(radius);
    return ConvexCast(sphere, btTransform(btQuaternion::getIdentity(), bt::ToBt(origin)), direction, maxDistance, hit,
                      filter);
}

bool PhysicsQueries::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                                 RaycastHit& hit, const QueryFilter& filter) {
    if (!ValidQuery(point1, direction, maxDistance, "CapsuleCast")) return false;
    if (!point2.IsFinite() || !(std::isfinite(radius) && radius > 0)) {
        Debug::LogError(fmt::format("Physics.CapsuleCast: second point {} and radius {:g} must be finite, the radius "
                                    "positive; no hit",
                                    bt::Text(point2), radius));
        return false;
    }
    Vector3 axis = point2 - point1;
    // Bullet takes the distance between the cap centres as capsule height: points (0,0,0) and
    // (0,2,0) with radius 0.5 give height 2, 3 m end to end. Coincident points give height 0, in
    // effect a sphere, and no rotation.
    float length = axis.magnitude();
    // Bullet's capsule runs along its local y axis.
    Quaternion turn = length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / length) : Quaternion::identity();
    btCapsuleShape capsule(radius, length);
    return ConvexCast(capsule, bt::Pose((point1 + point2) * 0.5f, turn), direction, maxDistance, hit, filter);
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(Vector3 centre, float radius, const QueryFilter& filter) {
    if (!centre.IsFinite() || !(std::isfinite(radius) && radius > 0)) {
        Debug::LogError(fmt::format("Physics.OverlapSphere: centre {} and radius {:g} must be finite, the radius "
                                    "positive; nothing found",
                                    bt::Text(centre), radius));
        return {};
    }
    world_.Flush();
    btSphereShape sphere(radius);
    // Never added to the world; contactTest only needs it for the length of this call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::ToBt(centre)));
    SphereOverlaps cb(QueryRules{filter, HitsTriggers(filter), IgnoreId(filter)}, &probe);
    world_.bullet().contactTest(&probe, cb);
    return cb.found;
}

}  // namespace fh
