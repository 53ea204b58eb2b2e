#include "platform/input/Gestures.h"

#include <algorithm>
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
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

void Gestures::UnsubscribePinch(SubscriptionId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Gestures::Update(const std::vector<Touch>& touches) {
    std::vector<const Touch*> down;
    for (const Touch& t : touches)
        if (OnScreen(t)) down.push_back(&t);
    if (down.size() != 2) {
        if (pinching_) Dispatch({PinchPhase::End, 0, 0, 0, {}});
        pinching_ = false;
        return;
    }
    const Touch& a = *down[0];
    const Touch& b = *down[1];
    float previous = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    float current = Vector2::Distance(a.position, b.position);
    float delta = current - previous;
    if (std::fabs(delta) <= minimumDistanceDelta) return;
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
    // A listener may unsubscribe itself or others: walk the ids of this moment
    // and skip those that are gone by the time their turn comes.
    std::vector<SubscriptionId> ids;
    for (auto& l : listeners_) ids.push_back(l.id);
    for (SubscriptionId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        PinchListener fn = it->fn;
        try {
            fn(event);
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Gestures: a pinch listener failed: ") + ex.what());
        }
    }
}

}  // namespace fh
