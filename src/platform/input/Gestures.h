#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/Input.h"

namespace fh {

// Touch gestures recognised from the frame's touches. Today: the two-finger pinch.
class Gestures {
public:
    enum class PinchPhase { In, Out, End };
    struct PinchEvent {
        PinchPhase phase = PinchPhase::In;
        float distanceDelta = 0;  // pixels the fingers moved apart this frame (negative: closer)
        float scaleDelta = 0;     // relative change of their distance this frame
        float distance = 0;       // current distance between the fingers
        Vector2 centre;           // midpoint of the fingers
    };
    using PinchListener = std::function<void(const PinchEvent&)>;
    using SubscriptionId = uint64_t;

    // The gesture recogniser of the running engine; null without an engine or input.
    static Gestures* Current();

    // Returns an id for Unsubscribe; 0 (and an error line) for an empty listener.
    SubscriptionId SubscribePinch(PinchListener listener);
    // Unknown or already removed ids are ignored.
    void UnsubscribePinch(SubscriptionId id);
    size_t pinchListenerCount() const { return listeners_.size(); }
    bool pinching() const { return pinching_; }

    // Called by the input system once per frame with that frame's touches.
    void Update(const std::vector<Touch>& touches);

    // Fingers must change their distance by more than this (pixels) to count as a pinch.
    float minimumDistanceDelta = 0.5f;

private:
    void Dispatch(const PinchEvent& event);

    struct Listener {
        SubscriptionId id;
        std::shared_ptr<const PinchListener> fn;  // shared, so one running may unsubscribe itself
    };
    std::vector<Listener> listeners_;  // in increasing id order
    SubscriptionId lastId_ = 0;
    bool pinching_ = false;
};

}  // namespace fh
