#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Prefab.h"
#include "platform/physics/RaycastHit.h"

namespace fh {

class Animator;
class Collider;
class LineRenderer;
class NavMeshAgent;

// An armed character's brain: chases the player's active object over the
// navigation mesh and, while the player is inside its range volume, stands,
// faces the player and shoots. The shooting animation's events fire the muzzle
// flash; each flash casts one ray from the gun, and a ray that meets the player
// leaves a hit effect and a short tracer line.
class EnemyAI : public Behaviour {
public:
    static constexpr float kShotRange = 90.0f;

    EnemyAI();

    Ref<NavMeshAgent> AI;  // on the same object
    bool Once = false, OnceTriggerExit = false, OnceStayCalled = false;
    Ref<Transform> GunBulletSpawner;  // the muzzle; its forward axis is the shot
    Ref<GameObject> GunMuzzle;        // the flash
    Prefab GunHit;                    // the hit effect
    bool Shoot = false;               // a flash fired and its ray is pending
    Ref<LineRenderer> TargetLine;     // the tracer
    int ShootDamage = 0;
    Ref<GameObject> Gun;
    int layerMask = 0;
    RaycastHit hit;
    bool PoliceEnemy = false, MobEnemy = false;
    bool PatrolMode = false;  // while set the brain does nothing

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // The range volume (on this object or a child without a body of its own).
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ActivateGunMuzzle();
    void DeactivateGunMuzzle();
    void CheckTarget();

    // The destination is asked for again only when the player has moved this far
    // from the last one, or this share of the way between them for a player far
    // off: a new request replans the crowd agent's whole path.
    static constexpr float kRetarget = 0.5f;
    static constexpr float kRetargetShare = 0.05f;

private:
    // How far below or beside the player the chase looks for the mesh.
    static constexpr float kTargetReach = 6.0f;

    void StartShooting();
    void StopShooting();
    void Chase(NavMeshAgent& agent);
    // Exits the engine cannot report: the player's collider was hidden or
    // disabled inside the volume (a vehicle switch) and its overlap just ended.
    void ForgetVanishedPlayer();
    bool PlayerStillInside() const;
    Animator* Anim();

    std::vector<Ref<Collider>> playerInside_;  // the player's colliders in the volume
    Vector3 chased_{};           // the last destination asked for
    bool chasing_ = false;       // chased_ is a destination the agent took
    bool destinationFailed_ = false;  // said once until a destination is taken again
    bool offMeshWarned_ = false; // the agent is off the mesh: said once
};

}  // namespace fh
