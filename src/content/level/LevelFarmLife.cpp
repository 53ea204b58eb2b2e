// Farm life: the bull in the pen north of the farm yard, which the farm owner
// steers with a stick of its own while standing near it, and the farm owner's
// web throw, with its button on the on-foot controls. (The trees the vehicles
// knock down belong to the world: RoadsideTrees.)
#include <array>
#include <string>

#include "common/Layers.h"
#include "content/UiStyle.h"
#include "content/level/BullPose.h"
#include "content/level/Figures.h"
#include "content/level/LevelParts.h"
#include "content/level/WebStrand.h"
#include "content/level/WebThrowerMotion.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "world/BullController.h"
#include "world/NearbyControls.h"
#include "world/WebThrow.h"

namespace fh::content::level::detail {

namespace {

using ui::At;

// ---- the bull

// Inside the pen fence, facing its gate to the south.
constexpr Vector3 kBullFromPens{-3.5f, 0.05f, 22.0f};
constexpr float kBullReach = 15.0f;  // the farm owner this near gets the bull's stick
constexpr float kBullMass = 650.0f;
const Color kHide{0.33f, 0.2f, 0.12f, 1};
const Color kHorn{0.9f, 0.86f, 0.75f, 1};

constexpr float kHipHeight = 0.75f;
constexpr float kLegLength = 0.75f;

// A leg hangs from its hip, so turning the hip swings it.
GameObject* Leg(Assembly& a, GameObject* model, const char* name, Vector3 hip) {
    GameObject* pivot = a.Obj(name, model);
    pivot->transform()->set_localPosition(hip);
    Shape(a, pivot, "Look", {0.22f, kLegLength, 0.24f}, {0, -kLegLength / 2, 0}, kHide);
    return pivot;
}

Animator* BullAnimator(GameObject* bull) {
    auto* anim = bull->AddComponent<Animator>();
    anim->AddState("Move");
    anim->AddState("Action", 1.0f);
    anim->AddState("Death", 1.2f);
    anim->AddTriggerTransition("", "Action", "Action");
    anim->AddTriggerTransition("", "Death", "Death");
    anim->AddEvent("Action", 1.0f, "ActionDone");
    anim->SetFloat("Speed", 0);
    return anim;
}

void BullModel(Assembly& a, GameObject* bull, Animator* anim) {
    GameObject* model = a.Obj("Model", bull);
    Shape(a, model, "Body", {1.0f, 0.95f, 2.2f}, {0, kHipHeight + 0.45f, 0}, kHide);
    GameObject* head = a.Obj("Head", model);
    head->transform()->set_localPosition({0, 1.35f, 1.05f});
    Shape(a, head, "Look", {0.6f, 0.6f, 0.75f}, {0, 0, 0.35f}, kHide);
    Shape(a, head, "Horns", {1.1f, 0.12f, 0.12f}, {0, 0.35f, 0.25f}, kHorn);
    Shape(a, model, "Tail", {0.08f, 0.7f, 0.08f}, {0, 1.1f, -1.15f}, kHide);
    auto* pose = bull->AddComponent<BullPose>();
    pose->animator = anim;
    pose->model = model->transform();
    pose->head = head->transform();
    const std::array<Vector3, 4> hips{{{-0.32f, kHipHeight, 0.8f},
                                       {0.32f, kHipHeight, 0.8f},
                                       {-0.32f, kHipHeight, -0.8f},
                                       {0.32f, kHipHeight, -0.8f}}};
    const std::array<const char*, 4> names{"LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight"};
    for (size_t i = 0; i < hips.size(); ++i) pose->legs[i] = Leg(a, model, names[i], hips[i])->transform();
}

BullController* Bull(Assembly& a) {
    MarkerPlace pens = a.AnchorPlace("farm_pens");
    GameObject* bull = a.Obj("Bull", a.Obj("FarmLife"));
    bull->transform()->SetPositionAndRotation(pens.position + kBullFromPens, Quaternion::Euler(0, 180, 0));
    bull->set_layer(layers::kPeople);
    auto* box = bull->AddComponent<BoxCollider>();
    box->set_size({1.1f, 1.6f, 2.7f});
    box->set_center({0, 0.85f, 0.15f});
    auto* body = bull->AddComponent<Rigidbody>();
    body->set_mass(kBullMass);
    // It turns by its controller only, and never tips over.
    body->set_constraints(RigidbodyConstraints::FreezeRotation);
    Animator* anim = BullAnimator(bull);
    BullModel(a, bull, anim);
    auto* controller = bull->AddComponent<BullController>();
    controller->speed = 4.0f;
    controller->turnSpeed = 0.9f;  // 90 degrees a second at full turn
    controller->Health = 100;
    // Out of play until the farm owner comes near (BullControls).
    controller->set_enabled(false);
    return controller;
}

// Right of the screen, above the web button: the bull's stick and its charge.
void BullControls(Assembly& a, BullController* bull) {
    GameManager& g = *a.game;
    GameObject* holder = ui::AddElement(g.AllControls.get(), "BullControls", ui::Fill());
    GameObject* kit = ui::AddElement(holder, "BullKit", ui::Fill(), false);
    GameObject* stickObject =
        ui::AddImage(kit, "BullStick", At({1, 0}, {-40, 230}, {240, 240}), ui::kControl)->gameObject();
    auto* stick = stickObject->AddComponent<OnScreenJoystick>();
    // Its axes are the bull's alone: the farm owner's walking stick keeps "Horizontal" and "Vertical".
    stick->horizontalAxis.clear();
    stick->verticalAxis.clear();
    stick->movementRange = 80;
    ui::AddImage(stickObject, "Knob", ui::Centre({}, {110, 110}), ui::kKnob);
    ui::AddText(kit, "BullLabel", "BULL", At({1, 0}, {-40, 474}, {240, 34}), {22, ui::kText});
    Bind(a, ui::AddButton(kit, "BullActionButton", "CHARGE", At({1, 0}, {-300, 300}, {160, 90}), ui::Look::Control, 24),
         bull, "AttackBullBtn");
    bull->joystick = stick;
    auto* reach = holder->AddComponent<NearbyControls>();
    reach->kit = kit;
    reach->players = {g.FarmOwnerPlayer};
    reach->near = bull->transform();
    reach->distance = kBullReach;
    reach->steered = bull;
}

// ---- the farm owner's web throw

constexpr float kThrowClip = 0.7f;
constexpr float kRopeAt = 0.3f;
constexpr float kThrowDoneAt = 0.65f;
const Color kWebColour{0.96f, 0.96f, 0.98f, 0.9f};

Prefab WebTemplate() {
    return Prefab("Web", [](GameObject& root) {
        auto* line = root.AddComponent<LineRenderer>();
        line->set_useWorldSpace(false);
        line->set_startWidth(0.09f);
        line->set_endWidth(0.05f);
        line->set_startColor(kWebColour);
        line->set_endColor(kWebColour);
        line->set_positionCount(2);
        root.AddComponent<WebStrand>();
    });
}

// The farm owner's look: a figure in place of its plain box.
Animator* OwnerFigure(GameObject* owner) {
    if (Transform* box = owner->transform()->Find("Body")) box->gameObject()->SetActive(false);
    FigureMeshes meshes;
    FigureLook look;
    look.shirt = {0.2f, 0.4f, 0.8f, 1};
    look.trousers = {0.3f, 0.25f, 0.18f, 1};
    look.hat = {0.55f, 0.4f, 0.2f, 1};
    look.wearsHat = true;
    Figure figure = AddFigure(meshes, *owner, "Figure", look);
    auto* anim = owner->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->AddState("Walk", 1.0f, true);
    // The figure's "Shooting" pose holds both arms out in front: the throw.
    anim->AddState(WebThrowerMotion::kThrowState, kThrowClip);
    anim->AddEvent(WebThrowerMotion::kThrowState, kRopeAt, "ThrowRopeHere");
    anim->AddEvent(WebThrowerMotion::kThrowState, kThrowDoneAt, "CustomActionFinish");
    PoseFigure(*owner, figure, *anim);
    return anim;
}

void WebButton(Assembly& a) {
    GameObject* set = a.game->FarmOwnerPlayerControls.get();
    Transform* kit = set ? set->transform()->Find("TouchKit") : nullptr;
    if (!kit) {
        a.faults.push_back("FarmOwnerPlayerControls: no TouchKit for the web button");
        return;
    }
    GameObject* go =
        ui::AddImage(kit->gameObject(), "WebButton", At({1, 0}, {-40, 40}, {150, 150}), {1, 1, 1, 0.3f})->gameObject();
    ui::AddText(go, "Label", "WEB", ui::Fill(6), {28, ui::kText});
    go->AddComponent<OnScreenButton>()->buttonName = WebThrowBase::kButton;
}

void WebThrower(Assembly& a) {
    GameManager& g = *a.game;
    GameObject* owner = g.FarmOwnerPlayer.get();
    Camera* view = g.FarmOwnerCamera ? g.FarmOwnerCamera->GetComponent<Camera>() : nullptr;
    if (!owner || !view) {
        a.faults.push_back("FarmOwnerPlayer: no farm owner or no camera of its own for the web throw");
        return;
    }
    Animator* anim = OwnerFigure(owner);
    // The walker's own body (its mover would add it on waking; the throw needs it now).
    Rigidbody* body = owner->GetComponent<Rigidbody>();
    if (!body) body = owner->AddComponent<Rigidbody>();
    GameObject* hand = a.Obj("WebThrowPoint", owner);
    hand->transform()->set_localPosition({0.39f, 1.35f, 0.45f});
    auto* web = owner->AddComponent<WebThrow>();
    web->webThrowPoint = hand->transform();
    web->rigidbody = body;
    web->camera = view;
    web->webTemplate = WebTemplate();
    auto* motion = owner->AddComponent<WebThrowerMotion>();
    motion->animator = anim;
    motion->mover = owner->GetComponent<CharacterMover>();
    motion->web = web;
    WebButton(a);
}

}  // namespace

void BuildFarmLife(Assembly& a) {
    BullControls(a, Bull(a));
    WebThrower(a);
}

}  // namespace fh::content::level::detail
