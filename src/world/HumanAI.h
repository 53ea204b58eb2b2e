#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class Animator;
class CharacterNavigationController;
class CivilianHealth;
class WayPointNavigator;

// A lane walker's brain, on a child of the walker's root: holds the walker while
// the player's active object is near and, if the player stays, turns it round to
// walk the other way. A hit knocks it down (front or back, by the player's side),
// or, for a hostile walker, arms it: the root's enemy brain takes over.
class HumanAI : public Behaviour {
public:
    static constexpr int kDefaultFramesToTurn = 10;

    float StoppingDistance = 0;
    Ref<CharacterNavigationController> Controller;  // found on the object or its parents
    Ref<Animator> AnimationController;              // found on the object or its parents
    Ref<WayPointNavigator> Navigator;               // found on the object or its parents
    Ref<Transform> FrontFace, BackFace;             // at the walker's front and back
    bool Stop = false;                              // held because the player is near
    // Designer value; at creation moved into _FrameTimeToChangeDirection, then a frame counter.
    int FrameTimeToChangeDirection = kDefaultFramesToTurn;
    int TurnTime = 0;
    int _FrameTimeToChangeDirection = 0;  // frames near before turning, and frames walking away after
    bool Waiting = false, Turn = false, Hit = false;
    bool Male = false;
    bool IsNowHostile = false, OnVengence = false, FirstTimeBehaviourCalled = false;
    bool HostileBehaviour = false;  // turns into an armed enemy when hit
    Ref<GameObject> CrossHair;      // shown over an armed walker

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void ToggleHit(bool State);
    void DeactivateAI();
    void ResetChangeDirectionWait(bool State);

private:
    bool Dead() const;
    float DistanceToPlayer(const Transform* from) const;
    void HoldForPlayer();
    void ReleaseFromPlayer();
    void TurnAround();
    void SwitchToArmed();
    // The walker's root: the object above this brain.
    GameObject* Walker() const;

    Ref<CivilianHealth> health_;
};

}  // namespace fh
