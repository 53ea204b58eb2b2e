#include "world/CivilianAI.h"

#include "common/Switches.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace fh {

namespace {
constexpr float kAtDestination = 0.00001f;

bool IsPlayer(const Collider* c) { return c && c->CompareTag("Player"); }
}  // namespace

CivilianAI::CivilianAI() {
    Operation("GetUpFromHit", [this] { GetUpFromHit(); });
    Operation("ToggleHit", [this] { ToggleHit(); });
}

void CivilianAI::Awake() {
    AIAgent = GetComponent<NavMeshAgent>();
    if (!AIAgent) Debug::LogError("CivilianAI on " + HierarchyPath() + ": no NavMeshAgent beside it, so it cannot walk");
    if (!CharacterModel || !RagDoll)
        Debug::LogError("CivilianAI on " + HierarchyPath() + ": no character model or ragdoll to turn into");
}

void CivilianAI::SetDestination(Vector3 value) {
    Destination = value;
    reachedDestination_ = false;
    sent_ = false;
}

void CivilianAI::Update() {
    const Vector3 position = transform()->position();
    if ((Destination - position).sqrMagnitude() >= kAtDestination * kAtDestination && !HurdleAhead) {
        Vector3 ahead = Destination - position;
        ahead.y = 0;  // arrival is judged on the ground
        if (ahead.magnitude() >= StopDistance) {
            reachedDestination_ = false;
            SendAgent();
        } else {
            reachedDestination_ = true;
        }
    }
    // Every frame off the player's body schedules a get-up: the last one lands
    // WakeUpTime after the contact ended.
    if (Hit && !StillCollision) Invoke("GetUpFromHit", WakeUpTime);
}

// Sending the agent to where it is going already would only ask the crowd for
// the same path again: it is sent when the destination changes or it was stopped.
void CivilianAI::SendAgent() {
    if (sent_) return;
    NavMeshAgent* agent = AIAgent.get();
    if (!agent || !agent->enabled() || !agent->isOnNavMesh()) return;
    sent_ = agent->SetDestination(Destination);
}

void CivilianAI::EnableAgent(bool on) {
    if (NavMeshAgent* agent = AIAgent.get()) agent->set_enabled(on);
    // A disabled agent drops its path; enabled again it must be sent again.
    sent_ = false;
}

void CivilianAI::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(&other)) return;
    HurdleAhead = true;
    if (Animator* anim = AnimationController.get()) anim->SetTrigger("Idle");
    EnableAgent(false);
}

void CivilianAI::OnTriggerExit(Collider& other) {
    if (!IsPlayer(&other)) return;
    HurdleAhead = false;
    if (Animator* anim = AnimationController.get()) anim->SetTrigger("Walk");
    EnableAgent(true);
}

void CivilianAI::OnCollisionEnter(Collision& collision) {
    Debug::Log("COLLISION DETECTED");
    if (IsPlayer(collision.collider)) ToggleHit();
}

// Touched by several bodies in one step (the player's and the ground), the
// player's touch counts whichever callback comes last.
void CivilianAI::OnCollisionStay(Collision& collision) {
    const bool player = IsPlayer(collision.collider);
    const double step = Time::fixedTime();
    StillCollision = step == stayStep_ ? (StillCollision || player) : player;
    stayStep_ = step;
}

void CivilianAI::ToggleHit() {
    const NavMeshAgent* agent = AIAgent.get();
    GameObject* model = CharacterModel.get();
    GameObject* ragdoll = RagDoll.get();
    CopyTransformData(model ? model->transform() : nullptr, ragdoll ? ragdoll->transform() : nullptr,
                      agent ? agent->velocity() : Vector3{});
    Enable<SphereCollider>(*this, false);
    if (auto* body = GetComponent<Rigidbody>()) body->set_isKinematic(false);
    EnableAgent(false);
    Show(CharacterModel, false);
    Show(RagDoll, true);
    Hit = true;
}

void CivilianAI::CopyTransformData(Transform* SourceTransform, Transform* DestinationTransform, Vector3 /*Velocity*/) {
    if (!SourceTransform || !DestinationTransform) {
        Debug::LogError("CivilianAI on " + HierarchyPath() + ": no character model or ragdoll to copy the pose between");
        return;
    }
    const int parts = DestinationTransform->childCount();
    if (SourceTransform->childCount() != parts) {
        Debug::Log("-RAGDOLL AND CHARACTER BONES NUMBER MISMATCH-");
        return;
    }
    for (int i = 0; i < parts; ++i) {
        const Transform* from = SourceTransform->GetChild(i);
        DestinationTransform->GetChild(i)->SetPositionAndRotation(from->position(), from->rotation());
    }
}

Vector3 CivilianAI::RagdollRestingPoint() const {
    const GameObject* ragdoll = RagDoll.get();
    const Vector3 here = transform()->position();
    if (!ragdoll) return here;
    const Transform* t = ragdoll->transform();
    const Vector3 lying = t->childCount() > 0 ? t->GetChild(0)->position() : t->position();
    return {lying.x, here.y, lying.z};
}

void CivilianAI::GetUpFromHit() {
    if (StillCollision) return;
    Show(RagDoll, false);
    transform()->set_position(RagdollRestingPoint());
    Enable<SphereCollider>(*this, true);
    Enable<CapsuleCollider>(*this, true);
    EnableAgent(true);
    Show(CharacterModel, true);
    if (auto* body = GetComponent<Rigidbody>()) body->set_isKinematic(true);
    if (Animator* anim = AnimationController.get()) anim->set_enabled(true);
    Hit = false;
    // Up again it walks on: the player may have left its volume while it lay there,
    // which its volume, switched off meanwhile, could not tell. Still near, the
    // volume switched on again holds it once more.
    HurdleAhead = false;
    if (Animator* anim = AnimationController.get()) anim->SetTrigger("Walk");
}

}  // namespace fh
