/*
 * Fits out an existing object as an enemy: animator states, body, agent, trigger sphere, gun,
 * shooting behaviour and, if asked, health with a death doll. Each helper leaves what it made in
 * the EnemyKit for the next, so the order in AddEnemyKit matters: Brain needs the agent and the
 * gun's parts, and Health needs the AI. An animator, body or figure pose already on the root is
 * kept. An unarmed enemy gets the same gun and AI, but switched off.
 */
#include "content/level/EnemyKit.h"

#include <memory>
#include <string>

#include "common/Layers.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "world/AgentGait.h"
#include "world/EnemyAI.h"
#include "world/EnemyHealth.h"

namespace fh::content::level {

namespace {

// The shooting clip: a burst of one shot per loop, the flash on for a moment.
constexpr float kShootingClip = 0.6f;
// Seconds into the clip: the flash is lit for 0.12 s of each 0.6 s loop.
constexpr float kFlashOn = 0.08f, kFlashOff = 0.2f;
// The right hand, where the hanging arm ends (the arm's pivot is the shoulder).
constexpr Vector3 kHand{0, -0.62f, 0};
constexpr Vector3 kGunSize{0.08f, 0.14f, 0.42f};
// The shot leaves from the figure's middle at the height of the raised gun, so
// it flies along the line the enemy faces, not beside it.
constexpr Vector3 kShotFrom{0, 1.55f, 0.7f};
constexpr float kHitEffectSeconds = 0.25f;
constexpr float kBodyMass = 70.0f;

const Color kGunColour{0.12f, 0.12f, 0.14f, 1};
const Color kFlashColour{1.0f, 0.92f, 0.35f, 1};
const Color kHitColour{1.0f, 0.55f, 0.1f, 1};
const Color kBloodColour{0.75f, 0.05f, 0.05f, 1};

// The position is local to the parent, so the offsets of the gun's parts follow the arm as it
// swings.
GameObject* Child(GameObject& parent, std::string name, Vector3 at, bool active = true) {
    GameObject* go = GameObject::Create(std::move(name), parent.transform());
    go->transform()->set_localPosition(at);
    go->SetActive(active);
    return go;
}

Renderer* Draw(GameObject& go, std::shared_ptr<Mesh> mesh, Color colour) {
    auto* r = go.AddComponent<Renderer>();
    r->set_mesh(std::move(mesh));
    // The material takes the object's name, so a caller that renames the object has to do so
    // first, as HitEffect does.
    r->set_material(Material{go.name(), colour, {}});
    r->set_castShadows(false);
    return r;
}

// A bright box at the hit point that removes itself.
Prefab HitEffect(FigureMeshes& meshes) {
    std::shared_ptr<Mesh> box = meshes.Box({0.3f, 0.3f, 0.3f});
    // The lambda shares ownership of the box, so the mesh lives as long as the prefab and is not
    // built again for each hit.
    return Prefab("GunHit", [box](GameObject& root) {
        root.set_name("GunHit");
        Draw(root, box, kHitColour);
        // Set inside the builder, so each copy carries its own time limit and nobody has to keep
        // track of it.
        Object::Destroy(&root, kHitEffectSeconds);
    });
}

Animator* States(GameObject& root) {
    Animator* anim = root.GetComponent<Animator>();
    if (!anim) anim = root.AddComponent<Animator>();
    // Added states a walker already has are kept as they are.
    anim->AddState("Idle");
    anim->AddState("Run");
    anim->AddState("Shooting", kShootingClip, true);
    anim->AddEvent("Shooting", kFlashOn, "ActivateGunMuzzle");
    anim->AddEvent("Shooting", kFlashOff, "DeactivateGunMuzzle");
    anim->AddBoolTransition("", "Shooting", "Shooting", true);
    // Shooting leads back to Idle only; an enemy that is moving by then gets to Run through the
    // next transition.
    anim->AddBoolTransition("Shooting", "Idle", "Shooting", false);
    anim->AddBoolTransition("Idle", "Run", "Moving", true);
    anim->AddBoolTransition("Run", "Idle", "Moving", false);
    return anim;
}

Rigidbody* Body(GameObject& root) {
    // A body the root already has keeps its own mass, drag and constraints; none of the settings
    // below touch it.
    if (Rigidbody* own = root.GetComponent<Rigidbody>()) return own;
    // Light and upright: the agent places it, a vehicle pushes it aside and the
    // agent carries on from wherever it was pushed.
    auto* body = root.AddComponent<Rigidbody>();
    body->set_mass(kBodyMass);
    body->set_useGravity(false);
    body->set_drag(4.0f);
    // Only x and z stay free, so a push can slide the enemy but neither tip it over nor lift it.
    body->set_constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    return body;
}

NavMeshAgent* Agent(GameObject& root, bool armed) {
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->set_speed(3.5f);
    agent->set_acceleration(10.0f);
    agent->set_angularSpeed(360.0f);
    agent->set_radius(0.35f);
    agent->set_height(1.8f);
    agent->set_stoppingDistance(2.0f);
    // Goes with the range sphere and the AI, which follow the same flag: whoever arms the enemy
    // later has to turn on all three and show the gun.
    agent->set_enabled(armed);
    return agent;
}

void Gun(FigureMeshes& meshes, GameObject& root, const Figure& figure, EnemyKit& kit) {
    // Without a right arm the gun hangs from the root, and the hand's offset then counts from
    // there.
    GameObject* hand = figure.parts[3] ? figure.parts[3] : &root;  // ArmR
    kit.gun = Child(*hand, "Gun", kHand);
    // Along the arm: the raised arm of the shooting pose points it forward.
    kit.gun->transform()->set_localRotation(Quaternion::Euler(90, 0, 0));
    // The parts sit at shares of the gun's 0.42 m length: the barrel at 0.126, the tracer's start
    // at 0.336 and the flash at 0.357, so the line begins just behind the flash.
    GameObject* barrel = Child(*kit.gun, "Barrel", {0, 0, kGunSize.z * 0.3f});
    Draw(*barrel, meshes.Box(kGunSize), kGunColour);
    kit.muzzleFlash = Child(*kit.gun, "MuzzleFlash", {0, 0, kGunSize.z * 0.85f}, false);
    Draw(*kit.muzzleFlash, meshes.Box({0.18f, 0.18f, 0.18f}), kFlashColour);
    GameObject* tracer = Child(*kit.gun, "TargetLine", {0, 0, kGunSize.z * 0.8f}, false);
    kit.tracer = tracer->AddComponent<LineRenderer>();
    // Two points, as a shot is one straight line; the object starts inactive, so nothing shows
    // until the tracer is turned on.
    kit.tracer->set_positionCount(2);
    kit.tracer->set_startWidth(0.04f);
    kit.tracer->set_endWidth(0.02f);
    kit.tracer->set_startColor(kFlashColour);
    kit.tracer->set_endColor(kHitColour);
}

// Copies the agent, flash, tracer and gun out of the kit, so Agent and Gun must have run before
// it.
void Brain(FigureMeshes& meshes, GameObject& root, EnemyKit& kit, const EnemyKitOptions& o) {
    kit.ai = root.AddComponent<EnemyAI>();
    kit.ai->AI = kit.agent;
    kit.ai->GunBulletSpawner = Child(root, "GunBulletSpawner", kShotFrom)->transform();
    kit.ai->GunMuzzle = kit.muzzleFlash;
    kit.ai->GunHit = HitEffect(meshes);
    kit.ai->TargetLine = kit.tracer;
    kit.ai->Gun = kit.gun;
    kit.ai->layerMask = EnemyShotMask();
    kit.ai->PoliceEnemy = o.police;
    kit.ai->MobEnemy = o.mobster;
    kit.ai->set_enabled(o.armed);
    // The gun is hidden, not left out, so the kit and the AI hold the same references for an
    // unarmed enemy as for an armed one.
    if (!o.armed) kit.gun->SetActive(false);
}

void Health(FigureMeshes& meshes, GameObject& root, const Figure& figure, EnemyKit& kit, const EnemyKitOptions& o) {
    kit.capsule = root.AddComponent<CapsuleCollider>();
    kit.capsule->set_radius(0.3f);
    // Centred 1.0 m up, a height of 1.8 m spans 0.1 to 1.9 m.
    kit.capsule->set_height(1.8f);
    kit.capsule->set_center({0, 1.0f, 0});  // clear of the ground: no contact while it stands
    // A second figure with the same look, already lying down, stands by for the death. The turn of
    // -90 tips it backwards, so the body lies towards -z, which is where the splash at z -0.9
    // goes.
    Figure doll = AddFigure(meshes, root, "DeathDoll", o.look);
    doll.model->transform()->set_localPosition({0, 0.15f, 0});
    doll.model->transform()->set_localRotation(Quaternion::Euler(-90, 0, 0));
    kit.deathDoll = doll.model;
    kit.deathDoll->SetActive(false);
    kit.deathEffect = Child(root, "DeathEffect", {}, false);
    Draw(*Child(*kit.deathEffect, "Splash", {0, 0.05f, -0.9f}), meshes.Box({0.9f, 0.04f, 1.2f}), kBloodColour);

    kit.health = root.AddComponent<EnemyHealth>();
    kit.health->Health = o.health;
    kit.health->PoolableEnemy = o.pooled;
    kit.health->QuestEnemy = o.questEnemy;
    kit.health->MobsterEnemy = o.mobster;
    kit.health->PoliceEnemy = o.police;
    kit.health->EnemyArtificialIntelligence = kit.ai;
    // The root itself, because AddEnemyKit puts the trigger sphere on it and not on a child.
    kit.health->EnemyRangeSphere = &root;
    // Only the standing figure's renderers are listed; the doll's belong to its own Figure, so
    // hiding this list leaves the doll visible.
    for (Renderer* r : figure.renderers) kit.health->CharacterMeshes.emplace_back(r);
    kit.health->DeathDoll = kit.deathDoll;
    kit.health->DeathEffect = kit.deathEffect;
}

}  // namespace

// The people layer, which AddEnemyKit gives the root, is not in the mask, so a shot's test does
// not cover the shooter's own layer.
int EnemyShotMask() {
    return layers::Mask(layers::kDefault) | layers::Mask(layers::kGround) | layers::Mask(layers::kRoad);
}

EnemyKit AddEnemyKit(FigureMeshes& meshes, GameObject& root, const Figure& figure, const EnemyKitOptions& options) {
    EnemyKit kit;
    root.set_layer(layers::kPeople);
    kit.animator = States(root);
    kit.body = Body(root);
    kit.agent = Agent(root, options.armed);
    kit.range = root.AddComponent<SphereCollider>();
    // A trigger reports what enters it without pushing it away, which a solid sphere of this
    // radius would do.
    kit.range->set_isTrigger(true);
    kit.range->set_radius(options.rangeRadius);
    kit.range->set_center({0, 1.0f, 0});
    kit.range->set_enabled(options.armed);
    Gun(meshes, root, figure, kit);
    Brain(meshes, root, kit, options);
    // Without health, the kit's capsule, death doll, death effect and health stay as a fresh
    // EnemyKit has them, so callers must not count on them.
    if (options.withHealth) Health(meshes, root, figure, kit, options);
    auto* gait = root.AddComponent<AgentGait>();
    gait->agent = kit.agent;
    gait->animator = kit.animator;
    // A walker that already has its pose is left alone, so its parts are not posed twice.
    if (!root.GetComponent<FigurePose>()) PoseFigure(root, figure, *kit.animator);
    return kit;
}

}  // namespace fh::content::level
