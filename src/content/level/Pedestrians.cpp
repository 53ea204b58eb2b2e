#include "content/level/Pedestrians.h"

#include <array>
#include <memory>
#include <string>

#include "common/AutoDeactivate.h"
#include "common/Layers.h"
#include "content/level/EnemyKit.h"
#include "content/level/Figures.h"
#include "content/level/WalkerImpact.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "world/CharacterHitDetector.h"
#include "world/CharacterNavigationController.h"
#include "world/CivilianAI.h"
#include "world/CivilianHealth.h"
#include "world/HumanAI.h"
#include "world/RagDollResetter.h"
#include "world/Resetter.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace fh::content::level {

namespace {

// Walking pace and how the walker takes corners.
constexpr float kWalkSpeed = 1.4f;  // metres per second
constexpr float kStartSpeed = 0.4f;
constexpr float kTurnSpeed = 240;  // degrees per second
constexpr float kArrival = 0.6f;   // metres from a lane point's spot
constexpr int kSlowStartFrames = 20;
// The player's vehicle closer than this holds a walker; it turns round after the default frames.
constexpr float kStoppingDistance = 6;
constexpr float kFaceOffset = 0.4f;  // the front and back faces, from the middle
constexpr int kHealth = 3;
constexpr float kDollSeconds = 8;  // the death doll and body double lie this long
constexpr float kWalkCycle = 1.0f;
constexpr float kFallClip = 2.0f;
// The hit volume: the body, a little wider than the figure so a bumper finds it.
constexpr Vector3 kHitBox{0.9f, 1.8f, 0.9f};
constexpr float kMass = 70;

// The navigation-mesh walkers.
constexpr float kCivilianSpeed = 1.3f;
constexpr float kCivilianStop = 1.0f;
constexpr float kCivilianNear = 5.0f;  // its volume: the player inside holds it
constexpr float kWakeUpTime = 3.0f;

const std::array<FigureLook, 8> kLooks{{
    {{0.75f, 0.22f, 0.2f, 1}, {0.2f, 0.22f, 0.3f, 1}, {0.93f, 0.76f, 0.62f, 1}, {}, false},
    {{0.2f, 0.55f, 0.35f, 1}, {0.35f, 0.3f, 0.25f, 1}, {0.62f, 0.45f, 0.32f, 1}, {0.15f, 0.15f, 0.15f, 1}, true},
    {{0.9f, 0.8f, 0.3f, 1}, {0.15f, 0.2f, 0.45f, 1}, {0.85f, 0.66f, 0.5f, 1}, {}, false},
    {{0.85f, 0.85f, 0.88f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.45f, 0.32f, 0.24f, 1}, {0.6f, 0.2f, 0.2f, 1}, true},
    {{0.55f, 0.3f, 0.6f, 1}, {0.3f, 0.3f, 0.32f, 1}, {0.93f, 0.76f, 0.62f, 1}, {}, false},
    {{0.3f, 0.6f, 0.8f, 1}, {0.45f, 0.38f, 0.28f, 1}, {0.7f, 0.52f, 0.38f, 1}, {0.25f, 0.3f, 0.5f, 1}, true},
    {{0.95f, 0.55f, 0.2f, 1}, {0.2f, 0.25f, 0.2f, 1}, {0.88f, 0.7f, 0.56f, 1}, {}, false},
    {{0.6f, 0.6f, 0.55f, 1}, {0.25f, 0.2f, 0.18f, 1}, {0.55f, 0.4f, 0.3f, 1}, {0.1f, 0.1f, 0.1f, 1}, true},
}};
// Hostile walkers dress darker.
const FigureLook kHostileLook{{0.18f, 0.18f, 0.2f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.8f, 0.62f, 0.5f, 1},
                              {0.5f, 0.1f, 0.1f, 1}, true};
constexpr size_t kCivilianLooks = kLooks.size();

GameObject* Child(GameObject& parent, std::string name, Vector3 at, bool active = true) {
    GameObject* go = GameObject::Create(std::move(name), parent.transform());
    go->transform()->set_localPosition(at);
    go->SetActive(active);
    return go;
}

// Walk, stand, fall and square up. A fall is entered the frame after its trigger,
// once the walk or idle trigger set with it is used up, and holds the figure down
// until the knock-down sets walk or idle again.
Animator* WalkerStates(GameObject& root) {
    auto* anim = root.AddComponent<Animator>();
    anim->AddState("Walk", kWalkCycle, true);
    anim->AddState("Idle");
    anim->AddState("FallFront", kFallClip);
    anim->AddState("FallBack", kFallClip);
    anim->AddState("AggressiveMode");
    anim->AddTriggerTransition("", "Walk", "Walk");
    anim->AddTriggerTransition("Walk", "Walk", "Walk");
    anim->AddTriggerTransition("", "Idle", "Idle");
    anim->AddTriggerTransition("Idle", "Idle", "Idle");
    anim->AddTriggerTransition("", "FallFront", "FallFront");
    anim->AddTriggerTransition("", "FallBack", "FallBack");
    anim->AddTriggerTransition("", "AggressiveMode", "AggressiveMode");
    anim->Play("Walk");
    return anim;
}

// The death doll lies on its back where the walker fell; both it and the body
// double go again a while after each showing.
void AddDeath(FigureMeshes& meshes, GameObject& root, const Figure& figure, const FigureLook& look, CivilianHealth& health) {
    Figure doll = AddFigure(meshes, root, "DeathDoll", look);
    doll.model->transform()->set_localPosition({0, 0.15f, 0});
    doll.model->transform()->set_localRotation(Quaternion::Euler(-90, 0, 0));
    doll.model->AddComponent<AutoDeactivate>()->DeactiveTime = kDollSeconds;
    doll.model->SetActive(false);
    health.DeathDoll = doll.model;
    Figure body = AddRagdoll(meshes, root, "BodyDouble", look);
    body.model->AddComponent<AutoDeactivate>()->DeactiveTime = kDollSeconds;
    body.model->AddComponent<RagDollResetter>();
    health.BodyDouble = body.model;
    // Run into at speed it is thrown; the hit volume's knock-down comes first.
    auto* impact = root.AddComponent<WalkerImpact>();
    impact->health = &health;
    impact->detector = root.GetComponent<CharacterHitDetector>();
    impact->model = figure.model;
    impact->bodyDouble = body.model;
}

void AddBrain(FigureMeshes& meshes, GameObject& root, bool hostile) {
    GameObject* brainObject = Child(root, "Brain", {});
    auto* brain = brainObject->AddComponent<HumanAI>();
    brain->StoppingDistance = kStoppingDistance;
    brain->FrontFace = Child(*brainObject, "FrontFace", {0, 1, kFaceOffset})->transform();
    brain->BackFace = Child(*brainObject, "BackFace", {0, 1, -kFaceOffset})->transform();
    brain->HostileBehaviour = hostile;
    if (!hostile) return;
    // Over the head, on the root: the brain's own object is hidden once it is armed.
    GameObject* cross = Child(root, "CrossHair", {0, 2.35f, 0}, false);
    auto* mark = cross->AddComponent<Renderer>();
    mark->set_mesh(meshes.Box({0.3f, 0.3f, 0.05f}));
    mark->set_material(Material{"CrossHair", {0.95f, 0.1f, 0.1f, 1}, {}});
    mark->set_castShadows(false);
    brain->CrossHair = cross;
}

void BuildWalker(FigureMeshes& meshes, GameObject& root, const FigureLook& look, bool hostile, int direction) {
    root.set_tag("NPC");
    root.set_layer(layers::kPeople);
    Figure figure = AddFigure(meshes, root, "Model", look);
    Animator* anim = WalkerStates(root);
    auto* box = root.AddComponent<BoxCollider>();
    box->set_size(kHitBox);
    box->set_center({0, kHitBox.y / 2, 0});
    box->set_isTrigger(true);  // nothing solid on the pavement: a vehicle is never held by a walker
    auto* body = root.AddComponent<Rigidbody>();
    body->set_mass(kMass);
    body->set_isKinematic(true);  // moved by its controller
    auto* drive = root.AddComponent<CharacterNavigationController>();
    drive->MovementSpeed = kWalkSpeed;
    drive->StartingSpeed = kStartSpeed;
    drive->RotationSpeed = kTurnSpeed;
    drive->StopDistance = kArrival;
    drive->StopToMaxSpeedAccelaerationDelay = kSlowStartFrames;
    root.AddComponent<WayPointNavigator>()->Direction = direction;
    root.AddComponent<CharacterHitDetector>();
    auto* health = root.AddComponent<CivilianHealth>();
    health->Health = kHealth;
    for (Renderer* r : figure.renderers) health->CharacterRenderer.emplace_back(r);
    AddDeath(meshes, root, figure, look, *health);
    root.AddComponent<Resetter>();
    PoseFigure(root, figure, *anim);
    if (hostile) {
        EnemyKitOptions options;
        options.armed = false;
        options.withHealth = false;
        options.look = look;
        AddEnemyKit(meshes, root, figure, options);
        // Armed, it squares up, then runs after the player as the enemy brain sends it.
        anim->AddBoolTransition("AggressiveMode", "Run", "Moving", true);
    }
    AddBrain(meshes, root, hostile);
}

}  // namespace

std::vector<Prefab> LaneWalkerTemplates(const std::shared_ptr<FigureMeshes>& meshes) {
    std::vector<Prefab> out;
    // Nine kinds of people walk either way round; the tenth is hostile.
    for (size_t i = 0; i < 9; ++i) {
        const FigureLook look = kLooks[i % kCivilianLooks];
        const int direction = static_cast<int>(i % 2);
        out.emplace_back("Pedestrian" + std::to_string(i), [meshes, look, direction](GameObject& root) {
            BuildWalker(*meshes, root, look, false, direction);
        });
    }
    out.emplace_back("HostilePedestrian", [meshes](GameObject& root) { BuildWalker(*meshes, root, kHostileLook, true, 0); });
    return out;
}

GameObject* AddCivilian(FigureMeshes& meshes, GameObject& parent, Vector3 at, WayPoint& first, int look) {
    const FigureLook& clothes = kLooks[static_cast<size_t>(look) % kCivilianLooks];
    GameObject* root = GameObject::Create("Civilian" + std::to_string(look), parent.transform());
    root->set_layer(layers::kPeople);
    root->transform()->set_position(at);
    Figure figure = AddFigure(meshes, *root, "Model", clothes);
    auto* anim = root->AddComponent<Animator>();
    anim->AddState("Walk", kWalkCycle, true);
    anim->AddState("Idle");
    anim->AddTriggerTransition("", "Walk", "Walk");
    anim->AddTriggerTransition("", "Idle", "Idle");
    anim->Play("Walk");
    PoseFigure(*root, figure, *anim);
    auto* body = root->AddComponent<Rigidbody>();
    body->set_mass(kMass);
    body->set_isKinematic(true);  // the agent walks it; a ragdoll's body is thrown by the hit
    body->set_constraints(RigidbodyConstraints::FreezeRotation);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->set_radius(0.3f);
    capsule->set_height(1.8f);
    capsule->set_center({0, 0.9f, 0});
    auto* near = root->AddComponent<SphereCollider>();
    near->set_isTrigger(true);
    near->set_radius(kCivilianNear);
    near->set_center({0, 1, 0});
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->set_speed(kCivilianSpeed);
    agent->set_radius(0.35f);
    agent->set_height(1.8f);
    agent->set_angularSpeed(240);
    // Beside it, not under it: the ragdoll lies where it was thrown while the body
    // is moved about, and the civilian gets up there.
    Figure ragdoll = AddRagdoll(meshes, parent, root->name() + "Ragdoll", clothes);
    ragdoll.model->AddComponent<RagDollResetter>();
    auto* civilian = root->AddComponent<CivilianAI>();
    civilian->AnimationController = anim;
    civilian->StopDistance = kCivilianStop;
    civilian->CharacterModel = figure.model;
    civilian->RagDoll = ragdoll.model;
    civilian->WakeUpTime = kWakeUpTime;
    auto* navigator = root->AddComponent<WayPointNavigator>();
    navigator->HumanNavigator = true;
    navigator->HumanAIAgent = civilian;
    navigator->CurrentWayPoint = &first;
    return root;
}

}  // namespace fh::content::level
