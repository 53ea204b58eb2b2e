#pragma once
#include "platform/core/Behaviour.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Gestures.h"

namespace fh {

// Pinches of the gesture service zoom the big map camera while this is enabled.
class MapPinch : public Behaviour {
public:
    Ref<Camera> bigMapCam;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    // Real time: the big map pauses the game.
    void OnPinch(const Gestures::PinchEvent& e);

    Gestures::SubscriptionId subscription_ = 0;
};

}  // namespace fh
