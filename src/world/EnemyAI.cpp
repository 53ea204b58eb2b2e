/*
 * Switches an armed character between chasing the player and standing to shoot. Trigger callbacks
 * keep the list of player colliders inside the range volume and start or stop the shooting; Update
 * chases while the navigation agent is enabled, and shooting disables that agent, so the two
 * exclude each other. A muzzle event arms one shot through Shoot, and the next target check spends
 * it on one ray. Disabling the object clears the flags and the list, so it begins afresh when
 * enabled again.
 */
#include "world/EnemyAI.h"

#include <algorithm>

#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace fh {

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kShootingBool = "Shooting";

GameObject* ActivePlayer() {
    GameManager* game = GameManager::Instance();
    return game ? game->ActivePlayer.get() : nullptr;
}

// A collider counts as present only while it exists, is enabled and its object is active; one
// hidden by a vehicle switch fails this without any exit callback.
bool Live(const Collider* c) {
    const GameObject* go = c ? c->gameObject() : nullptr;
    return go && c->enabled() && go->activeInHierarchy();
}
}  // namespace

EnemyAI::EnemyAI() {
    Operation("ActivateGunMuzzle", [this] { ActivateGunMuzzle(); });
    Operation("DeactivateGunMuzzle", [this] { DeactivateGunMuzzle(); });
    Operation("CheckTarget", [this] { CheckTarget(); });
}

void EnemyAI::Awake() { AI = GetComponent<NavMeshAgent>(); }

Animator* EnemyAI::Anim() { return GetComponent<Animator>(); }

void EnemyAI::Update() {
    // Runs before the patrol check, so vanished colliders leave the list in patrol mode too.
    ForgetVanishedPlayer();
    if (PatrolMode) return;
    NavMeshAgent* agent = AI.get();
    // The agent is disabled during shooting, which is what holds the chase back.
    if (!agent || !agent->enabled()) return;
    Chase(*agent);
}

void EnemyAI::Chase(NavMeshAgent& agent) {
    const GameObject* player = ActivePlayer();
    if (!player) return;
    if (!agent.isOnNavMesh()) {
        // Forgetting the destination makes the enemy ask for a new one as soon as it is on the
        // mesh again.
        chasing_ = false;
        if (offMeshWarned_) return;
        // Said once: an enemy placed off the mesh stands where it is.
        Debug::LogWarning("NOT ON NAVMESH: " + HierarchyPath() + " stands where it is");
        offMeshWarned_ = true;
        return;
    }
    offMeshWarned_ = false;
    const Vector3 target = player->transform()->position();
    const bool agentHasIt = agent.hasPath() || agent.pathPending();
    // The allowed drift grows with distance: 100 units away the player may move 5 before a new
    // request, while at 4 units the share gives 0.2 and the floor of 0.5 applies.
    const float slack = std::max(kRetarget, kRetargetShare * Vector3::Distance(target, transform()->position()));
    // An agent that has lost its path asks again even if the player stood still. Squared lengths
    // spare a square root.
    if (chasing_ && agentHasIt && (target - chased_).sqrMagnitude() < slack * slack) return;
    // A player far above the mesh (the helicopter) gives no destination; the
    // enemy keeps going where it last saw the player on the ground.
    NavMeshHit below;
    if (!NavMesh::SamplePosition(target, below, kTargetReach, NavMesh::AllAreas)) return;
    if (!agent.SetDestination(below.position)) {
        if (!destinationFailed_) Debug::LogError("NOT ON NAVMESH");
        destinationFailed_ = true;
        return;
    }
    destinationFailed_ = false;
    // Keeps the player's own position, not the sampled mesh point, because the next drift test
    // compares it with the player's position.
    chased_ = target;
    chasing_ = true;
}

void EnemyAI::OnDisable() {
    Once = false;
    OnceTriggerExit = false;
    OnceStayCalled = false;
    // A hidden object's overlaps end without exits.
    playerInside_.clear();
    chasing_ = false;
    // Shown again, the enemy starts by chasing, not in the middle of a volley.
    if (Animator* anim = Anim()) anim->SetBool(kShootingBool, false);
}

void EnemyAI::StartShooting() {
    if (NavMeshAgent* agent = AI.get()) agent->set_enabled(false);
    Once = true;
    if (Animator* anim = Anim()) anim->SetBool(kShootingBool, true);
}

void EnemyAI::StopShooting() {
    // Not shooting and already stopped once since the last disable: nothing to undo. The first
    // stop passes even if no shooting began.
    if (!Once && OnceTriggerExit) return;
    if (NavMeshAgent* agent = AI.get()) agent->set_enabled(true);
    Once = false;
    OnceTriggerExit = true;
    // The next Update then requests a path however little the player has moved.
    chasing_ = false;
    if (Animator* anim = Anim()) anim->SetBool(kShootingBool, false);
}

bool EnemyAI::PlayerStillInside() const {
    return std::any_of(playerInside_.begin(), playerInside_.end(),
                       [](const Ref<Collider>& c) { return Live(c.get()); });
}

void EnemyAI::ForgetVanishedPlayer() {
    // An empty list means no player was recorded inside, so there is no stop to make up for.
    if (playerInside_.empty() || PlayerStillInside()) return;
    playerInside_.clear();
    if (!PatrolMode) StopShooting();
}

void EnemyAI::OnTriggerEnter(Collider& other) {
    if (PatrolMode || !other.CompareTag(kPlayerTag)) return;
    // Each collider is listed once, however often it enters.
    if (std::none_of(playerInside_.begin(), playerInside_.end(),
                     [&](const Ref<Collider>& c) { return c.get() == &other; }))
        playerInside_.emplace_back(&other);
    if (!Once) StartShooting();
}

void EnemyAI::OnTriggerStay(Collider& other) {
    if (PatrolMode || !other.CompareTag(kPlayerTag)) return;
    const GameObject* player = ActivePlayer();
    const Vector3 at = player ? player->transform()->position() : other.transform()->position();
    Transform* self = transform();
    const Vector3 here = self->position();
    // Taking the enemy's own height keeps it upright: from (0, 1, 0) a player at (3, 5, 4) is
    // faced as (3, 1, 4).
    const Vector3 flat{at.x, here.y, at.z};
    // Standing on the player's spot there is no direction to face.
    if ((flat - here).sqrMagnitude() > 1e-6f) self->LookAt(flat);
    CheckTarget();
    // Entry is ignored in patrol mode, so if patrol ends with the player already inside, the first
    // stay starts the shooting. The flag holds until the object is disabled.
    if (OnceStayCalled) return;
    StartShooting();
    OnceStayCalled = true;
}

void EnemyAI::OnTriggerExit(Collider& other) {
    if (PatrolMode || !other.CompareTag(kPlayerTag)) return;
    // References whose collider is gone are dropped along with the one leaving.
    std::erase_if(playerInside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
    // A vehicle is several colliders: the player has left when the last one has.
    if (PlayerStillInside()) return;
    playerInside_.clear();
    StopShooting();
}

void EnemyAI::ActivateGunMuzzle() {
    if (GameObject* flash = GunMuzzle.get()) flash->SetActive(true);
    Shoot = true;
}

void EnemyAI::DeactivateGunMuzzle() {
    if (LineRenderer* line = TargetLine.get()) line->gameObject()->SetActive(false);
    if (GameObject* flash = GunMuzzle.get()) flash->SetActive(false);
}

void EnemyAI::CheckTarget() {
    if (!Shoot) return;
    // Lowered before the ray is cast, so a miss or a missing muzzle also uses up the shot; later
    // calls return until the next flash.
    Shoot = false;
    const Transform* muzzle = GunBulletSpawner.get();
    if (!muzzle) {
        Debug::LogError("EnemyAI on " + HierarchyPath() + ": no GunBulletSpawner to shoot from");
        return;
    }
    // Volumes are invisible: a shot flies through them.
    hit = RaycastHit{};
    if (!Physics::Raycast(muzzle->position(), muzzle->forward(), hit, kShotRange, layerMask,
                          QueryTriggerInteraction::Ignore))
        return;
    // The ray reports the nearest thing it meets, so a wall in front of the player ends the shot
    // here.
    if (hit.tag() != kPlayerTag) return;
    Debug::Log("Player Found");
    if (GunHit) Instantiate(GunHit, hit.point, Quaternion::identity());
    LineRenderer* line = TargetLine.get();
    if (!line) return;
    // Start and end are written by index, so the line needs at least two points. It stays visible
    // until DeactivateGunMuzzle hides it.
    if (line->positionCount() < 2) line->set_positionCount(2);
    line->SetPosition(0, line->transform()->position());
    line->SetPosition(1, hit.point);
    line->gameObject()->SetActive(true);
}

}  // namespace fh
