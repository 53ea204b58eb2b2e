#include "platform/input/Gestures.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace fh {

namespace {
bool OnScreen(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }
}  // namespace

Gestures* Gestures::Current() {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    InputSystem* input = engine->GetService<InputSystem>();
    return input ? &input->gestures() : nullptr;
}

Gestures::SubscriptionId Gestures::SubscribePinch(PinchListener listener) {
    if (!listener) {
        Debug::LogError("Gestures: an empty pinch listener was not subscribed");
        return 0;
    }
    listeners_.push_back({++lastId_, std::make_shared<const PinchListener>(std::move(listener))});
    return lastId_;
}

void Gestures::UnsubscribePinch(SubscriptionId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Gestures::Update(const std::vector<Touch>& touches) {
    // The first two fingers on the screen, and how many there are.
    const Touch* down[2] = {nullptr, nullptr};
    size_t count = 0;
    for (const Touch& t : touches)
        if (OnScreen(t) && count++ < 2) down[count - 1] = &t;
    if (count != 2) {
        if (pinching_) Dispatch({PinchPhase::End, 0, 0, 0, {}});
        pinching_ = false;
        return;
    }
    const Touch& a = *down[0];
    const Touch& b = *down[1];
    float previous = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    float current = Vector2::Distance(a.position, b.position);
    float delta = current - previous;
    // Coordinates too large to measure give no pinch rather than a NaN zoom.
    if (!std::isfinite(delta) || !(std::fabs(delta) > minimumDistanceDelta)) return;
    pinching_ = true;
    PinchEvent e;
    e.phase = delta > 0 ? PinchPhase::Out : PinchPhase::In;
    e.distanceDelta = delta;
    e.scaleDelta = previous > Mathf::Epsilon ? current / previous - 1.0f : 0.0f;
    e.distance = current;
    e.centre = (a.position + b.position) * 0.5f;
    Dispatch(e);
}

void Gestures::Dispatch(const PinchEvent& event) {
    if (Trace::Enabled("input")) {
        const char* phase = event.phase == PinchPhase::In ? "in" : (event.phase == PinchPhase::Out ? "out" : "end");
        Trace::Emit("input", std::string("pinch ") + phase + " " + std::to_string(event.distanceDelta));
    }
    // A listener may unsubscribe itself or others, or subscribe new ones: walk
    // the ids in order, each time to the next one still there, and leave those
    // subscribed during this dispatch for the next.
    const SubscriptionId newest = lastId_;
    for (SubscriptionId done = 0;;) {
        auto it = std::upper_bound(listeners_.begin(), listeners_.end(), done,
                                   [](SubscriptionId id, const Listener& l) { return id < l.id; });
        if (it == listeners_.end() || it->id > newest) break;
        done = it->id;
        std::shared_ptr<const PinchListener> fn = it->fn;
        try {
            (*fn)(event);
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Gestures: a pinch listener failed: ") + ex.what());
        }
    }
}

}  // namespace fh
