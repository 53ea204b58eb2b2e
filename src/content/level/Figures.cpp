/*
 * Builds box figures from one table of six parts, either as a plain standing model or as a ragdoll
 * with bodies and joints, and poses the plain model from an animator. A part is an object at its
 * joint with the drawn box as a child, so turning the part swings the box about the joint. The
 * part's index ties shapes, colours, bones and pose angles together, so they must all keep the
 * same order. PoseFigure links a figure to its animator; LateUpdate then turns state and clip time
 * into angles.
 */
#include "content/level/Figures.h"

#include <cmath>

#include "common/Layers.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace fh::content::level {

namespace {

// One body part: its pivot (the joint it turns about) in the model's frame, the
// box drawn below or above the pivot, its mass as a ragdoll bone, and how far
// its joint to the torso lets it swing and twist.
struct PartShape {
    Vector3 pivot;
    Vector3 size;
    Vector3 centre;  // of the box, from the pivot
    float mass;
    Vector3 twistAxis;
    float swing, twist;
};

// These fit the box sizes below: legs 0.95 long hang from hips at 0.95, so the soles are at height
// 0, and arms 0.16 wide at 0.39 start at 0.31, just clear of the torso's side at 0.3.
constexpr float kShoulderX = 0.39f, kHipX = 0.13f, kHipY = 0.95f, kShoulderY = 1.6f;

// In kFigureParts order.
const std::array<PartShape, 6> kShapes{{
    {{0, kHipY, 0}, {0.6f, 0.7f, 0.36f}, {0, 0.35f, 0}, 30, {0, 1, 0}, 0, 0},
    {{0, 1.65f, 0}, {0.32f, 0.32f, 0.32f}, {0, 0.18f, 0}, 5, {0, 1, 0}, 35, 40},
    {{-kShoulderX, kShoulderY, 0}, {0.16f, 0.65f, 0.16f}, {0, -0.32f, 0}, 4, {0, -1, 0}, 80, 30},
    {{kShoulderX, kShoulderY, 0}, {0.16f, 0.65f, 0.16f}, {0, -0.32f, 0}, 4, {0, -1, 0}, 80, 30},
    {{-kHipX, kHipY, 0}, {0.22f, 0.95f, 0.24f}, {0, -0.475f, 0}, 8, {0, -1, 0}, 50, 15},
    {{kHipX, kHipY, 0}, {0.22f, 0.95f, 0.24f}, {0, -0.475f, 0}, 8, {0, -1, 0}, 50, 15},
}};

Color PartColour(size_t part, const FigureLook& look) {
    switch (part) {
        case 0: return look.shirt;
        case 1: return look.skin;
        case 2:
        case 3: return look.shirt;
        default: return look.trousers;
    }
}

Renderer* Box(FigureMeshes& meshes, GameObject& parent, std::string name, Vector3 size, Vector3 centre, Color colour) {
    GameObject* go = GameObject::Create(std::move(name), parent.transform());
    go->transform()->set_localPosition(centre);
    auto* look = go->AddComponent<Renderer>();
    look->set_mesh(meshes.Box(size));
    // The object's own name is read here because `name` has been moved from.
    look->set_material(Material{go->name(), colour, {}});
    return look;
}

Figure Build(FigureMeshes& meshes, GameObject& parent, std::string name, const FigureLook& look) {
    Figure figure;
    figure.model = GameObject::Create(std::move(name), parent.transform());
    for (size_t i = 0; i < kShapes.size(); ++i) {
        const PartShape& s = kShapes[i];
        GameObject* part = GameObject::Create(std::string(kFigureParts[i]), figure.model->transform());
        part->transform()->set_localPosition(s.pivot);
        figure.parts[i] = part;
        figure.renderers.push_back(Box(meshes, *part, "Look", s.size, s.centre, PartColour(i, look)));
    }
    // The hat hangs on the head part, so it turns with it. The head box ends at 0.18 + 0.16 = 0.34
    // above the pivot, which is where the hat's underside lies (0.38 - 0.04). It adds a seventh
    // renderer but no part.
    if (look.wearsHat)
        figure.renderers.push_back(
            Box(meshes, *figure.parts[1], "Hat", {0.42f, 0.08f, 0.42f}, {0, 0.38f, 0}, look.hat));
    return figure;
}

void MakeBone(GameObject& part, const PartShape& s, Rigidbody* torso) {
    // A thrown body lands on the ground, which the people's layer does not meet.
    part.set_layer(layers::kDefault);
    auto* box = part.AddComponent<BoxCollider>();
    box->set_size(s.size);
    box->set_center(s.centre);
    auto* body = part.AddComponent<Rigidbody>();
    body->set_mass(s.mass);
    body->set_angularDrag(0.5f);
    // The torso is passed null: it is the body the others are joined to and has no joint itself.
    if (!torso) return;
    auto* joint = part.AddComponent<CharacterJoint>();
    joint->set_connectedBody(torso);
    joint->set_axis(s.twistAxis);
    joint->set_swingAxis({1, 0, 0});
    joint->set_swing1Limit(s.swing);
    joint->set_swing2Limit(s.swing * 0.5f);
    joint->set_twistLimit(s.twist);
}

// Angles of one pose, degrees about each part's own x axis, and the tilt of the
// whole figure about its feet.
struct Pose {
    float tilt = 0;
    float torso = 0, head = 0, armL = 0, armR = 0, legL = 0, legR = 0;
};

constexpr float kFallSeconds = 0.4f;

// Rises evenly from 0 to 1 and then stays at 1, so a fallen figure keeps lying: 0.2 s into a 0.4 s
// fall gives 0.5, a tilt of 45 degrees.
float Eased(float seconds, float over) { return std::min(seconds / over, 1.0f); }

// Angles not set for a state stay 0, which is the upright stand; an unknown state name therefore
// stands too.
Pose PoseOf(const Animator& a) {
    const std::string& state = a.currentState();
    Pose p;
    if (state == "Walk" || state == "Run") {
        const float period = state == "Run" ? 0.6f : 1.0f;
        // One full swing per period. Running, 0.15 s is a quarter of 0.6 s, so the sine is 1: left
        // leg 40, right leg -40, left arm -32, right arm 32. Each arm goes against the leg on its
        // side.
        const float swing = std::sin(a.stateTime() * 2 * Mathf::PI / period) * (state == "Run" ? 40.0f : 28.0f);
        p.legL = swing;
        p.legR = -swing;
        p.armL = -swing * 0.8f;
        p.armR = swing * 0.8f;
    } else if (state == "FallFront") {
        p.tilt = 90 * Eased(a.stateTime(), kFallSeconds);
    } else if (state == "FallBack" || state == "Death") {
        p.tilt = -90 * Eased(a.stateTime(), kFallSeconds);
    } else if (state == "Shooting") {
        p.armR = -90;
        p.armL = -70;
    } else if (state == "AggressiveMode") {
        p.armL = p.armR = -60;
    } else if (state == "Action") {
        p.head = 30;
        p.torso = 20;
    }
    return p;
}

// Sets the rotation outright instead of adding to it, so nothing builds up over frames. An empty
// reference is skipped.
void Turn(const Ref<Transform>& t, float degrees) {
    if (Transform* tr = t.get()) tr->set_localRotation(Quaternion::Euler(degrees, 0, 0));
}

}  // namespace

std::shared_ptr<Mesh> FigureMeshes::Box(Vector3 size) {
    // A plain search is enough: figures built here ask for only five sizes (torso, head, arm, leg,
    // hat).
    for (const auto& [made, mesh] : boxes_)
        if (made == size) return mesh;
    boxes_.emplace_back(size, Mesh::Box(size));
    return boxes_.back().second;
}

Figure AddFigure(FigureMeshes& meshes, GameObject& parent, std::string name, const FigureLook& look) {
    return Build(meshes, parent, std::move(name), look);
}

Figure AddRagdoll(FigureMeshes& meshes, GameObject& parent, std::string name, const FigureLook& look) {
    Figure figure = Build(meshes, parent, std::move(name), look);
    MakeBone(*figure.parts[0], kShapes[0], nullptr);
    // The torso's body has to exist before the loop, since each other bone's joint connects to it.
    auto* torso = figure.parts[0]->GetComponent<Rigidbody>();
    for (size_t i = 1; i < kShapes.size(); ++i) MakeBone(*figure.parts[i], kShapes[i], torso);
    figure.model->SetActive(false);
    return figure;
}

void FigurePose::LateUpdate() {
    const Animator* a = animator.get();
    GameObject* body = model.get();
    if (!a || !body) return;
    // Without a main camera the distance test is skipped and the figure is posed. Squared lengths
    // are compared to spare a square root.
    if (const Camera* camera = Camera::main()) {
        const Vector3 d = camera->transform()->position() - body->transform()->position();
        if (d.sqrMagnitude() > kPoseDistance * kPoseDistance) return;
    }
    const Pose p = PoseOf(*a);
    // This replaces the model's whole local rotation, so a figure's heading belongs on a parent; a
    // turn set on the model itself would be lost here.
    body->transform()->set_localRotation(Quaternion::Euler(p.tilt, 0, 0));
    Turn(parts[0], p.torso);
    Turn(parts[1], p.head);
    Turn(parts[2], p.armL);
    Turn(parts[3], p.armR);
    Turn(parts[4], p.legL);
    Turn(parts[5], p.legR);
}

FigurePose* PoseFigure(GameObject& holder, const Figure& figure, Animator& animator) {
    auto* pose = holder.AddComponent<FigurePose>();
    pose->animator = &animator;
    pose->model = figure.model;
    for (size_t i = 0; i < figure.parts.size(); ++i)
        if (figure.parts[i]) pose->parts[i] = figure.parts[i]->transform();
    return pose;
}

}  // namespace fh::content::level
