#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

class Collider;

// The work shop: the player stays inside (still driving) until the rescue meter
// is full; then the work-shop pop-up shows and the pick-up point is placed.
class DeliveryPoint : public Behaviour {
public:
    Ref<GameObject> Particles;
    Ref<GameObject> MapSprite;
    bool Once = false;
    int PickUpDelayCounter = 0;
    int StayTriggerFrameSkip = 2;
    int FrameRateCounter = 0;

    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void ExecuteFunction();
};

}  // namespace fh
