#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/QueryFilter.h"
#include "platform/physics/RaycastHit.h"

namespace fh {

class Collider;

// Component-facing physics queries and settings of the current engine's world.
// Distances are in metres; "no limit" reaches 100 km. Queries see where things
// stood after the last physics step (SyncTransforms pushes later moves first).
// A zero or non-finite direction, or a non-finite origin, gives an error line
// and no hit.
namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// A ray through a camera viewport point (Camera::ViewportPointToRay), or any other.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider on the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                   int layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                 float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Colliders touching or inside the sphere.
std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

Vector3 gravity();
void set_gravity(Vector3 g);
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
bool queriesHitTriggers();
void set_queriesHitTriggers(bool on);
void SyncTransforms();

}  // namespace Physics
}  // namespace fh
