#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "world/LaneWalker.h"

namespace fh {

class Animator;
class NavMeshAgent;

// A walker that goes from lane point to lane point over the navigation mesh (a
// lane follower in walker mode sends it on). It stands while the player is in
// its trigger volume; the player's body running into it throws it as a ragdoll,
// and it gets up WakeUpTime seconds after the player's body stopped touching it.
class CivilianAI : public Behaviour, public ILaneWalker {
public:
    CivilianAI();

    Ref<NavMeshAgent> AIAgent;  // on the same object, found at creation
    Vector3 Destination{};
    Ref<Animator> AnimationController;
    float StopDistance = 0;
    float RotationSpeed = 0;
    bool HurdleAhead = false;
    bool AggressiveBehaviour = false;
    // The animated body and the ragdoll, with the same number of direct children (the parts).
    Ref<GameObject> CharacterModel, RagDoll;
    bool StillCollision = false;  // the player's body touched it in the last step it was touched
    bool Hit = false;             // lying as a ragdoll
    float WakeUpTime = 0;         // seconds

    // The lane follower's side: arrival, and the next lane point's spot.
    bool ReachedDestination() const override { return reachedDestination_; }
    void SetDestination(Vector3 value) override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionStay(Collision& collision) override;

    void ToggleHit();
    // Poses the destination's direct children as the source's, child by child.
    void CopyTransformData(Transform* SourceTransform, Transform* DestinationTransform, Vector3 Velocity);
    void GetUpFromHit();

private:
    void SendAgent();
    void EnableAgent(bool on);
    // Where the walker gets up: where the ragdoll's first part lies, at the walker's height.
    Vector3 RagdollRestingPoint() const;

    bool reachedDestination_ = false;
    bool sent_ = false;              // the agent has been sent to Destination
    double stayStep_ = -1;           // the physics step of the last stay callback
};

}  // namespace fh
