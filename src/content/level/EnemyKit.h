#pragma once
#include "content/level/Figures.h"

namespace fh {
class Animator;
class CapsuleCollider;
class EnemyAI;
class EnemyHealth;
class GameObject;
class LineRenderer;
class NavMeshAgent;
class Rigidbody;
class SphereCollider;
}  // namespace fh

namespace fh::content::level {

struct EnemyKitOptions {
    // False: the brain, its agent and the range sphere start disabled and the gun
    // hidden, for a walker that turns hostile when hit and switches them on itself.
    bool armed = true;
    // The enemy's own health with its capsule, death doll and death effect; a
    // walker that dies by its own health goes without.
    bool withHealth = true;
    float rangeRadius = 15.0f;  // the range sphere, metres
    int health = 3;
    bool pooled = true;
    bool questEnemy = false, mobster = false, police = false;
    FigureLook look;  // the death doll's clothes: the figure's own
};

// What AddEnemyKit put on the root, for the caller to adjust.
struct EnemyKit {
    EnemyAI* ai = nullptr;
    EnemyHealth* health = nullptr;  // null without health
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;
    SphereCollider* range = nullptr;     // the range volume, on the root
    CapsuleCollider* capsule = nullptr;  // null without health
    GameObject* gun = nullptr;
    GameObject* muzzleFlash = nullptr;   // hidden
    LineRenderer* tracer = nullptr;      // on a hidden object
    GameObject* deathDoll = nullptr;     // hidden; null without health
    GameObject* deathEffect = nullptr;   // hidden; null without health
};

// The layers an enemy's shot sees: the player's vehicles and the solid world
// (default layer), the ground and the roads.
int EnemyShotMask();

// Arms a character root whose figure was made with AddFigure (a child of `root`):
// the gun in the figure's right hand, the hidden muzzle flash and tracer line,
// the hit effect template, the range sphere, the crowd agent, the animator's
// "Idle", "Run" and "Shooting" states (its clip's events fire the flash), the
// brain and, unless left out, the health with its capsule, death doll and
// effect. The root's own animator and rigid body are used when it has them
// (a lane walker's); otherwise the kit adds a light body that the player's
// vehicles push aside. The figure is posed from the animator unless the root
// already has a pose. Puts the root on the people's layer.
EnemyKit AddEnemyKit(FigureMeshes& meshes, GameObject& root, const Figure& figure, const EnemyKitOptions& options = {});

}  // namespace fh::content::level
