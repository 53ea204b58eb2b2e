#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class Animator;
class GameObject;
class Mesh;
class Renderer;
class Rigidbody;
}  // namespace fh

namespace fh::content::level {

// The box meshes of the figures' body parts, made once and shared by every copy
// of every template, so spawning a walker makes no new mesh.
class FigureMeshes {
public:
    std::shared_ptr<Mesh> Box(Vector3 size);

private:
    std::vector<std::pair<Vector3, std::shared_ptr<Mesh>>> boxes_;
};

// The colours of a figure.
struct FigureLook {
    Color shirt{0.2f, 0.4f, 0.8f, 1};
    Color trousers{0.25f, 0.27f, 0.35f, 1};
    Color skin{0.93f, 0.76f, 0.62f, 1};
    Color hat{0.2f, 0.2f, 0.2f, 1};
    bool wearsHat = false;
};

// The body parts of a figure, the direct children of its model in this order:
// a ragdoll made by AddRagdoll has the same parts in the same order, so a pose
// copies child by child.
inline constexpr std::array<std::string_view, 6> kFigureParts{"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"};

struct Figure {
    GameObject* model = nullptr;                 // the parts' parent, at the feet
    std::array<GameObject*, 6> parts{};          // kFigureParts, in order
    std::vector<Renderer*> renderers;            // every drawn box of the figure
};

// A low-poly standing figure about 1.8 m tall, facing +z, with its feet at the
// origin of `model`: a new child named `name` of `parent`.
Figure AddFigure(FigureMeshes& meshes, GameObject& parent, std::string name, const FigureLook& look);

// The figure's ragdoll twin: the same parts as dynamic bodies with box colliders,
// the limbs and head joined to the torso with character joints. The torso is the
// first child, so a push on the ragdoll's first part throws the whole body.
// Made hidden.
Figure AddRagdoll(FigureMeshes& meshes, GameObject& parent, std::string name, const FigureLook& look);

// Poses a figure's parts from its animator's state and clip time, the way the
// content's controllers name their states: "Walk" swings arms and legs, "Idle"
// stands, "FallFront" and "FallBack" tip the figure over onto its face or back,
// "Shooting" raises the gun arm, "AggressiveMode" squares up, "Death" lies down,
// "Action" (the bull's charge) dips the head. Other states stand. A figure
// farther than kPoseDistance from the main camera keeps its last pose.
class FigurePose : public Behaviour {
public:
    static constexpr float kPoseDistance = 150.0f;

    Ref<Animator> animator;
    Ref<GameObject> model;
    std::array<Ref<Transform>, 6> parts;

    void LateUpdate() override;
};

// A FigurePose on `holder` for `figure`, read from `animator`.
FigurePose* PoseFigure(GameObject& holder, const Figure& figure, Animator& animator);

}  // namespace fh::content::level
