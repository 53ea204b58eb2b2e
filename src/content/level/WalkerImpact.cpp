/*
 * Decides whether a vehicle touching a walker kills it, and if so poses the ragdoll twin before
 * reporting the death with the direction and speed of the blow.
 */
#include "content/level/WalkerImpact.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/CharacterHitDetector.h"
#include "world/CivilianHealth.h"

namespace fh::content::level {

void WalkerImpact::OnTriggerEnter(Collider& other) {
    CivilianHealth* h = health.get();
    const CharacterHitDetector* d = detector.get();
    if (!h || h->IsDead || !d || !d->enabled() || !other.CompareTag("Player")) return;
    const Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    Vector3 way = body->velocity();
    // Only speed over the ground counts, so a vehicle dropping onto a walker is not deadly by its
    // fall alone.
    way.y = 0;
    const float speed = way.magnitude();
    if (speed < deadlySpeed) return;
    // The pose has to be copied before the death is reported.
    PoseBodyDouble();
    h->DieFromExternalForce(way / speed, speed);
}

// Hidden, the body double's parts are out of the physics: placed now, they start from here.
void WalkerImpact::PoseBodyDouble() const {
    const GameObject* from = model.get();
    GameObject* to = bodyDouble.get();
    if (!from || !to) return;
    const Transform* source = from->transform();
    Transform* target = to->transform();
    // Parts are paired by child index, direct children only; with unequal counts the double keeps
    // its own pose.
    if (source->childCount() != target->childCount()) return;
    for (int i = 0; i < target->childCount(); ++i) {
        const Transform* part = source->GetChild(i);
        target->GetChild(i)->SetPositionAndRotation(part->position(), part->rotation());
    }
}

}  // namespace fh::content::level
