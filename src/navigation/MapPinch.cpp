/*
 * Changes the orthographic size of bigMapCam by the pinch distance while enabled, with a nonzero
 * subscription_ marking a live subscription so that a repeated Subscribe or Unsubscribe does
 * nothing.
 */
#include "navigation/MapPinch.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace fh {

void MapPinch::OnEnable() { Subscribe(); }

void MapPinch::OnDisable() { Unsubscribe(); }

void MapPinch::OnDestroy() { Unsubscribe(); }

void MapPinch::Subscribe() {
    if (subscription_) return;
    Gestures* gestures = Gestures::Current();
    if (!gestures) {
        Debug::LogError(HierarchyPath() + ": this engine has no touch gestures; pinching does not zoom the map");
        return;
    }
    Ref<MapPinch> self(this);
    subscription_ = gestures->SubscribePinch([self](const Gestures::PinchEvent& e) {
        if (MapPinch* pinch = self.get()) pinch->OnPinch(e);
    });
}

void MapPinch::Unsubscribe() {
    if (!subscription_) return;
    if (Gestures* gestures = Gestures::Current()) gestures->UnsubscribePinch(subscription_);
    // Cleared even when the gesture service is gone, so a later OnEnable can subscribe again.
    subscription_ = 0;
}

// Pinching in and out share one rule: the change carries the sign.
void MapPinch::OnPinch(const Gestures::PinchEvent& e) {
    if (e.phase == Gestures::PinchPhase::End) return;
    Camera* cam = bigMapCam.get();
    if (!cam) return;
    // Scaled by the frame time: a delta of 10 in a 0.02 s frame adds 0.2 to the size.
    cam->set_orthographicSize(cam->orthographicSize() + e.distanceDelta * Time::unscaledDeltaTime());
}

}  // namespace fh
