/*
 * Forwards each call to the current engine's PhysicsWorld, so components need not hold a world
 * themselves. The world is looked up afresh on every call through World(). Queries pack the layer
 * mask and trigger mode into a QueryFilter and go on to the world's PhysicsQueries, while settings
 * go to the world itself. Without a world, a call logs an error and returns a neutral answer or
 * does nothing. No state is kept here between calls.
 */
#include "platform/physics/Physics.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace fh::Physics {

namespace {

// Callers must test the result for null. The argument only names the call in the error line, which
// is why the getter and setter of a setting share one name.
PhysicsWorld* World(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) Debug::LogError(std::string("Physics.") + what + ": this engine has no physics world");
    return w;
}

// The body to ignore and the accept callback keep their QueryFilter defaults; this API has no
// parameter for either.
QueryFilter Filter(int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggers;
    return f;
}

}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("Raycast");
    // The && stops before queries() when there is no world. The query object takes maxDistance
    // before hit, the reverse of this function's own parameters.
    return w && w->queries().Raycast(origin, direction, maxDistance, hit, Filter(layerMask, triggers));
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("RaycastAll");
    return w ? w->queries().RaycastAll(origin, direction, maxDistance, Filter(layerMask, triggers)) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("SphereCast");
    return w && w->queries().SphereCast(origin, radius, direction, maxDistance, hit, Filter(layerMask, triggers));
}

bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("CapsuleCast");
    return w && w->queries().CapsuleCast(point1, point2, radius, direction, maxDistance, hit, Filter(layerMask, triggers));
}

std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World("OverlapSphere");
    return w ? w->queries().OverlapSphere(centre, radius, Filter(layerMask, triggers)) : std::vector<Collider*>{};
}

Vector3 gravity() {
    PhysicsWorld* w = World("gravity");
    return w ? w->gravity() : Vector3{};
}

void set_gravity(Vector3 g) {
    if (PhysicsWorld* w = World("gravity")) w->set_gravity(g);
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world records the pair both ways and re-filters existing broadphase pairs at its next
    // Flush, not at once.
    if (PhysicsWorld* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = World("GetIgnoreLayerCollision");
    // False also stands for no world or a layer outside 0..31, not only for a pair that collides.
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

bool queriesHitTriggers() {
    PhysicsWorld* w = World("queriesHitTriggers");
    return w ? w->queriesHitTriggers : true;
}

void set_queriesHitTriggers(bool on) {
    if (PhysicsWorld* w = World("queriesHitTriggers")) w->queriesHitTriggers = on;
}

void SyncTransforms() {
    if (PhysicsWorld* w = World("SyncTransforms")) w->SyncTransforms();
}

}  // namespace fh::Physics
