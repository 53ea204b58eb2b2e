/*
 * Leads a car or a walker along linked lane points. Start sends the driver to the first point, and
 * from then on Update waits for the driver to report arrival, chooses the following point and
 * sends it there. CurrentWayPoint is the point being travelled to, so each choice starts from the
 * point just reached. HumanNavigator selects both the driver that is used and the way branches are
 * taken.
 */
#include "world/WayPointNavigator.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace fh {

void WayPointNavigator::Awake() {
    // A walker is driven through HumanAIAgent, so a missing controller is no error for it.
    if (HumanNavigator) return;
    Controller = GetComponent<CharacterNavigationController>();
    if (!Controller) Debug::LogError("WayPointNavigator on " + HierarchyPath() + ": no CharacterNavigationController beside it, so it cannot drive");
}

void WayPointNavigator::Start() {
    if (!CurrentWayPoint) {
        Debug::LogError("WayPointNavigator on " + HierarchyPath() + ": no current lane point, so it stays where it is");
        // Its own position as the destination makes the driver hold still.
        SendDriverTo(transform()->position());
        return;
    }
    UpdateDirection();
}

void WayPointNavigator::UpdateDirection() {
    if (WayPoint* point = CurrentWayPoint.get()) SendDriverTo(point->GetPosition());
}

void WayPointNavigator::SendDriverTo(Vector3 point) {
    if (HumanNavigator) {
        if (ILaneWalker* walker = HumanAIAgent.get()) walker->SetDestination(point);
        return;
    }
    if (CharacterNavigationController* controller = Controller.get()) controller->SetDestination(point);
}

bool WayPointNavigator::Arrived() const {
    if (HumanNavigator) {
        const ILaneWalker* walker = HumanAIAgent.get();
        // Without a driver this is false, so Update does not run ahead along the lane.
        return walker && walker->ReachedDestination();
    }
    const CharacterNavigationController* controller = Controller.get();
    return controller && controller->ReachedDestination;
}

void WayPointNavigator::Update() {
    // The driver first: it was moved this frame anyway, while the lane point is only
    // looked at on arrival.
    if (!Arrived() || !CurrentWayPoint) return;
    if (HumanNavigator)
        WalkOn();
    else
        DriveOn();
}

void WayPointNavigator::DriveOn() {
    WayPoint* at = CurrentWayPoint.get();
    // Drawn only where there are branches: with a ratio of 0.5, a draw of 0.3 branches and 0.7
    // stays on the lane.
    if (!at->Branches.empty()) ShouldBranch = Random::value() <= at->BranchRatio;
    WayPoint* next = nullptr;
    if (ShouldBranch) {
        next = PickBranch(*at);
        ShouldBranch = false;
    }
    // Also the fallback when a branch was wanted but the list is empty or the chosen entry is
    // missing.
    if (!next) next = Step(*at);
    // At a dead end CurrentWayPoint is kept, so the step is tried again on later frames while the
    // driver still reports arrival.
    if (!next) return;
    CurrentWayPoint = next;
    SendDriverTo(next->GetPosition());
}

void WayPointNavigator::WalkOn() {
    WayPoint* at = CurrentWayPoint.get();
    if (ShouldBranch)
        if (WayPoint* branch = PickBranch(*at)) {
            // Unlike a car, which heads for the branch point itself, a walker counts as already
            // there and goes on to that point's neighbour. ShouldBranch is read here but neither
            // drawn nor cleared.
            at = branch;
            CurrentWayPoint = branch;
        }
    WayPoint* next = Step(*at);
    if (!next) return;
    CurrentWayPoint = next;
    SendDriverTo(next->GetPosition());
}

WayPoint* WayPointNavigator::PickBranch(const WayPoint& at) const {
    const int count = static_cast<int>(at.Branches.size());
    if (count == 0) return nullptr;
    const int index = Random::Range(0, count - 1);
    WayPoint* branch = at.Branches[static_cast<size_t>(index)].get();
    if (!branch)
        Debug::LogError("WayPointNavigator on " + HierarchyPath() + ": branch " + std::to_string(index) + " of " +
                        at.HierarchyPath() + " is missing; it follows the lane instead");
    return branch;
}

WayPoint* WayPointNavigator::Step(WayPoint& at) {
    // Staying returns the same point rather than null, so on each arrival the driver gets a new
    // random spot across it.
    if (Direction != 0 && Direction != 1) return &at;
    WayPoint* next = (Direction == 0 ? at.NextWayPoint : at.PreviousWayPoint).get();
    if (next) return next;
    // A lane that ends (or a lone point) holds the follower at its last point.
    if (reportedDeadEnd_ != &at) {
        // Remembering the point keeps the repeated tries from logging every frame. Only the latest
        // one is held, so a different dead end is reported again.
        reportedDeadEnd_ = &at;
        Debug::LogError("WayPointNavigator on " + HierarchyPath() + ": lane point " + at.HierarchyPath() + " has no " +
                        (Direction == 0 ? "next" : "previous") + " lane point; it stops there");
    }
    return nullptr;
}

}  // namespace fh
