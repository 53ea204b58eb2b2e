#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// On the work-shop pop-up. A quest of type 1 reaches the work shop after its
// pick-up, and the work shop then places the pick-up point again, which the
// quest has already used, so the quest could never end. For such quests the
// pop-up sends the player back to the farm instead: the frame after it opens,
// the quest manager's PlaceReturnPoint puts up the return point, which unloads
// and completes like a drop-off point. Quests that start at the work shop
// (type 0) are left alone: for them the pick-up point is the next target.
class ReturnAfterWorkShop : public Behaviour {
public:
    ReturnAfterWorkShop();

    void OnEnable() override;
    void ReturnToFarm();
};

}  // namespace fh
