/*
 * Measures the distance to the active player each frame and moves the walker between walking, held
 * and turning away. One counter serves both waits: it climbs while the player stays near, and
 * after the turn it runs down while the player is ignored. A hit suspends this until ToggleHit
 * clears it, and a hostile walker is handed over to the fighting components on its root. Awake has
 * to run first, since the wait and the looked-up parts come from it.
 */
#include "world/HumanAI.h"

#include "common/Switches.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "world/CharacterHitDetector.h"
#include "world/CharacterNavigationController.h"
#include "world/CivilianHealth.h"
#include "world/EnemyAI.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace fh {

HumanAI::HumanAI() { Operation("DeactivateAI", [this] { DeactivateAI(); }); }

void HumanAI::Awake() {
    _FrameTimeToChangeDirection = FrameTimeToChangeDirection;
    FrameTimeToChangeDirection = 0;
    GameObject* self = gameObject();
    if (!Controller) Controller = self->GetComponentInParent<CharacterNavigationController>();
    if (!AnimationController) AnimationController = self->GetComponentInParent<Animator>();
    if (!Navigator) Navigator = self->GetComponentInParent<WayPointNavigator>();
    // Without a parent or a CivilianHealth this stays empty, and Dead() then counts the walker as
    // alive.
    if (GameObject* walker = Walker()) health_ = walker->GetComponent<CivilianHealth>();
    if (!Controller || !Navigator)
        Debug::LogError("HumanAI on " + HierarchyPath() +
                        ": no movement controller or lane follower on it or above, so it cannot hold or turn the walker");
}

GameObject* HumanAI::Walker() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

bool HumanAI::Dead() const {
    const CivilianHealth* health = health_.get();
    return health && health->IsDead;
}

// One lookup and one distance a frame: the game controller knows the active player.
float HumanAI::DistanceToPlayer(const Transform* from) const {
    const GameManager* game = GameManager::Instance();
    const GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    // Infinity is never below StoppingDistance, so without an active player nobody is held and a
    // held walker is released.
    if (!player || !from) return Mathf::Infinity;
    return Vector3::Distance(player->transform()->position(), from->position());
}

void HumanAI::Update() {
    if (Dead() || Hit) return;
    const float d = DistanceToPlayer(transform());
    // Turn keeps a walker that has just turned from being held again by the player it is still
    // leaving.
    if (d < StoppingDistance && !Turn) {
        if (!Stop)
            HoldForPlayer();
        else
            ++FrameTimeToChangeDirection;
        // With a wait of 10 the holding frame counts as 1 and nine more near frames reach 10; a
        // wait of 1 or less turns on the holding frame itself.
        if (FrameTimeToChangeDirection >= _FrameTimeToChangeDirection) TurnAround();
        return;
    }
    // Runs after a turn too, with the player still near. It refills the counter, and the next line
    // takes off the first frame at once: a wait of 10 gives ten frames of walking away, this one
    // included.
    if (Stop) ReleaseFromPlayer();
    if (Turn && --FrameTimeToChangeDirection <= 0) Turn = false;
}

void HumanAI::HoldForPlayer() {
    if (CharacterNavigationController* controller = Controller.get()) controller->HurdleAhead = true;
    Stop = true;
    if (Animator* anim = AnimationController.get()) {
        anim->SetTrigger("Idle");
        anim->ResetTrigger("Walk");
    }
    Waiting = true;
    FrameTimeToChangeDirection = 1;
}

void HumanAI::ReleaseFromPlayer() {
    if (CharacterNavigationController* controller = Controller.get()) controller->HurdleAhead = false;
    if (Animator* anim = AnimationController.get()) {
        anim->ResetTrigger("Idle");
        anim->SetTrigger("Walk");
    }
    Waiting = false;
    Stop = false;
    FrameTimeToChangeDirection = _FrameTimeToChangeDirection;
}

void HumanAI::TurnAround() {
    Turn = true;
    WayPointNavigator* navigator = Navigator.get();
    if (!navigator) return;
    WayPoint* at = navigator->CurrentWayPoint.get();
    // Direction 1 becomes 0 and takes the next point; any other value becomes 1 and takes the
    // previous one. Where that neighbour is missing, the current point stays. UpdateDirection
    // follows last, when both values are set.
    if (navigator->Direction == 1) {
        navigator->Direction = 0;
        if (at && at->NextWayPoint) navigator->CurrentWayPoint = at->NextWayPoint;
    } else {
        navigator->Direction = 1;
        if (at && at->PreviousWayPoint) navigator->CurrentWayPoint = at->PreviousWayPoint;
    }
    navigator->UpdateDirection();
}

void HumanAI::ToggleHit(bool State) {
    if (Dead()) return;
    Hit = State;
    Animator* anim = AnimationController.get();
    if (State && !IsNowHostile) {
        // The walker falls away from the player: onto its face when hit from behind.
        const bool fromBehind = DistanceToPlayer(FrontFace.get()) > DistanceToPlayer(BackFace.get());
        Debug::Log(fromBehind ? "ANIMATION CALLED" : "ANIMATION B CALLED");
        if (anim) {
            anim->ResetTrigger("Idle");
            anim->ResetTrigger("Walk");
        }
        if (HostileBehaviour)
            IsNowHostile = true;
        else if (anim)
            anim->SetTrigger(fromBehind ? "FallFront" : "FallBack");
    }
    if (HostileBehaviour) {
        SwitchToArmed();
        return;
    }
    const CharacterNavigationController* controller = Controller.get();
    if (!anim) return;
    // HurdleAhead is still set on a walker held for the player, so that one goes to Idle instead
    // of Walk.
    anim->SetTrigger(!controller || !controller->HurdleAhead || IsNowHostile ? "Walk" : "Idle");
}

void HumanAI::SwitchToArmed() {
    // Set before the walker is looked up, so the next OnEnable clears HostileBehaviour even if
    // arming stops short below.
    FirstTimeBehaviourCalled = true;
    if (Animator* anim = AnimationController.get()) anim->SetTrigger("AggressiveMode");
    GameObject* walker = Walker();
    if (!walker) {
        Debug::LogError("HumanAI on " + HierarchyPath() + ": no walker above it to arm");
        return;
    }
    // Lane walking goes off before the NavMeshAgent comes on, so that two movers do not drive the
    // root together.
    Enable<CharacterNavigationController>(walker, false);
    Enable<WayPointNavigator>(walker, false);
    if (auto* detector = walker->GetComponent<CharacterHitDetector>()) {
        detector->set_enabled(false);
        if (HumanAI* brain = detector->AI.get()) {
            brain->gameObject()->SetActive(false);
            brain->set_enabled(false);
        }
    }
    Enable<NavMeshAgent>(walker, true);
    EnemyAI* enemy = walker->GetComponent<EnemyAI>();
    if (enemy) enemy->set_enabled(true);
    Enable<SphereCollider>(walker, true);
    Enable<BoxCollider>(walker, false);
    if (enemy) Show(enemy->Gun, true);
    OnVengence = true;
    Show(CrossHair, true);
    if (!enemy) Debug::LogError("HumanAI on " + HierarchyPath() + ": a hostile walker without an EnemyAI has nobody to fight with");
}

void HumanAI::DeactivateAI() {
    GameObject* walker = Walker();
    if (walker) {
        Enable<NavMeshAgent>(walker, false);
        EnemyAI* enemy = walker->GetComponent<EnemyAI>();
        if (enemy) {
            enemy->set_enabled(false);
            Show(enemy->Gun, false);
        }
        Enable<SphereCollider>(walker, false);
    }
    Show(CrossHair, false);
}

void HumanAI::ResetChangeDirectionWait(bool State) {
    // For a held walker, true restarts the count from 0, while false puts it at the limit, so the
    // next near frame turns it.
    FrameTimeToChangeDirection = State ? 0 : _FrameTimeToChangeDirection;
    Waiting = State;
}

void HumanAI::OnEnable() {
    if (!FirstTimeBehaviourCalled) return;
    // A walker turns hostile once in its whole life, pooled lives included.
    HostileBehaviour = false;
    OnVengence = false;
}

void HumanAI::OnDisable() {
    // Turn may still be set here; from 0 the next countdown gives -1, which clears it.
    FrameTimeToChangeDirection = 0;
    if (CharacterNavigationController* controller = Controller.get()) controller->RestartPower();
    Stop = false;
}

}  // namespace fh
