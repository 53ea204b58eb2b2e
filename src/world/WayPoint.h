#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class Collider;

// A point of a traffic or pavement lane: its neighbours on the lane, how wide
// the lane is here, and the other lanes a car may turn into at this point.
class WayPoint : public Component {
public:
    Ref<WayPoint> PreviousWayPoint, NextWayPoint;
    bool isOccupied = false;  // a car or the player stands in the point's volume
    float Width = 1.0f;
    std::vector<Ref<WayPoint>> Branches;
    float BranchRatio = 0.5f;  // the chance of turning into a branch here

    // A random point across the lane, on the line through the point along its right.
    Vector3 GetPosition() const;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool Occupies(const Collider& other);
};

}  // namespace fh
