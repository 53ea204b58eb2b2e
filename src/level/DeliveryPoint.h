#pragma once
#include "level/RescueMeterPoint.h"

namespace fh {

class Collider;

// The work shop: the player stays inside (still driving) until the rescue meter
// is full; then the work-shop pop-up shows and the pick-up point is placed.
class DeliveryPoint : public RescueMeterPoint<DeliveryPoint> {
public:
    // The work shop is driven through: no door opens.
    static constexpr bool kLowersBackDoor = false;

    Ref<GameObject> Particles;
    Ref<GameObject> MapSprite;
    bool Once = false;
    int PickUpDelayCounter = 0;
    int StayTriggerFrameSkip = 2;
    int FrameRateCounter = 0;

    void OnTriggerEnter(Collider& other) override;

private:
    friend class RescueMeterPoint<DeliveryPoint>;

    void ExecuteFunction();
};

}  // namespace fh
