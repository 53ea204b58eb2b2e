#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Link.h"
#include "platform/core/Ref.h"
#include "world/CharacterNavigationController.h"
#include "world/LaneWalker.h"
#include "world/WayPoint.h"

namespace fh {

// Follows a lane: whenever the driver (the movement controller, or a walker)
// has arrived, picks the next lane point, now and then a branch into another
// lane, and sends the driver to a random spot across it.
class WayPointNavigator : public Behaviour {
public:
    Ref<CharacterNavigationController> Controller;
    Ref<WayPoint> CurrentWayPoint;
    bool ShouldBranch = false;
    Link<ILaneWalker> HumanAIAgent;  // used instead of Controller while HumanNavigator is set
    bool HumanNavigator = false;
    int Direction = 0;  // 0: towards NextWayPoint; 1: towards PreviousWayPoint; else stay

    void Awake() override;
    void Start() override;
    void Update() override;

    // Sends the driver to the current lane point at once.
    void UpdateDirection();

private:
    void DriveOn();
    void WalkOn();
    // The branch taken at the current point: never the last of a longer list.
    WayPoint* PickBranch(const WayPoint& at) const;
    // The lane's neighbour in the travel direction; a dead end is reported once.
    WayPoint* Step(WayPoint& at);
    bool Arrived() const;
    void SendDriverTo(Vector3 point);

    const WayPoint* reportedDeadEnd_ = nullptr;
};

}  // namespace fh
