/*
 * Ends an armed character's life and prepares the next one. Death swaps the body for a doll and
 * effect, stops animation, navigation, range volume and collisions, and schedules the reset. The
 * reset reverses these steps, restores the health saved at start and hides the whole object, which
 * leaves a pooled enemy ready for reuse.
 */
#include "world/EnemyHealth.h"

#include <climits>

#include "common/Switches.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/EnemyAI.h"

namespace fh {

namespace {
// The range volume is the trigger on EnemyRangeSphere's object.
void EnableRange(const Ref<GameObject>& holder, bool on) {
    const GameObject* go = holder.get();
    if (!go) return;
    // Solid colliders on the same object keep their state; only triggers are switched.
    for (Collider* c : go->GetComponents<Collider>())
        if (c->isTrigger()) c->set_enabled(on);
}
}  // namespace

EnemyHealth::EnemyHealth() {
    Operation("Reset", [this] { Reset(); });
    Operation("Die", [this] { Die(); });
    Operation("OnHit", [this] { OnHit(); });
}

void EnemyHealth::Start() { _Health = Health; }

void EnemyHealth::DealDamage(int Damage) {
    // Negating INT_MIN would overflow, so INT_MAX is used for it.
    Health = Mathf::SaturatingAdd(Health, Damage == INT_MIN ? INT_MAX : -Damage);
    if (Health <= 0) Die();
}

void EnemyHealth::ShowBody(bool on) {
    for (const Ref<Renderer>& mesh : CharacterMeshes)
        if (Renderer* r = mesh.get()) r->set_enabled(on);
}

void EnemyHealth::Die() {
    // Further hits on a dying enemy must not schedule a second reset.
    if (Dead) return;
    if (GameObject* effect = DeathEffect.get()) {
        const Transform* self = transform();
        // The effect is moved to the enemy before it is shown below, so it does not appear at its
        // old place.
        effect->transform()->SetPositionAndRotation(self->position(), self->rotation());
    }
    ShowBody(false);
    Enable<Animator>(*this, false);
    EnableRange(EnemyRangeSphere, false);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->set_isKinematic(true);
    Enable<NavMeshAgent>(*this, false);
    Enable<CapsuleCollider>(*this, false);
    if (const EnemyAI* brain = EnemyArtificialIntelligence.get()) {
        Show(brain->GunMuzzle, false);
        if (LineRenderer* line = brain->TargetLine.get()) line->gameObject()->SetActive(false);
        Show(brain->Gun, false);
    }
    Show(DeathDoll, true);
    Show(DeathEffect, true);
    // Destruction at 3.0 seconds comes ahead of the reset at 3.1, so only a pooled enemy lives to
    // be restored.
    if (!PoolableEnemy) Destroy(gameObject(), kDestroyAfter);
    Invoke("Reset", kResetAfter);
    Dead = true;
}

void EnemyHealth::Reset() {
    Enable<Animator>(*this, true);
    EnableRange(EnemyRangeSphere, true);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->set_isKinematic(false);
    Enable<NavMeshAgent>(*this, true);
    Enable<CapsuleCollider>(*this, true);
    EnemyAI* brain = EnemyArtificialIntelligence.get();
    if (brain) Show(brain->Gun, true);
    Show(DeathDoll, false);
    Show(DeathEffect, false);
    Health = _Health;
    ShowBody(true);
    Dead = false;
    // Pooled mobsters outside quests return in patrol mode, where their brain neither chases nor
    // shoots until something clears it.
    if (PoolableEnemy && !QuestEnemy && MobsterEnemy) {
        if (brain) brain->PatrolMode = true;
        Hit = false;
    }
    // Hidden last, with Dead already false: EnemyRespawner reads that pair as an enemy waiting to
    // return.
    gameObject()->SetActive(false);
}

}  // namespace fh
