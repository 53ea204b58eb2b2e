/*
 * Turns one pointer's position into a stick deflection. PointerDown records the holder and passes
 * the position to Drag, which converts pixels to canvas units, limits the length and calls Set;
 * Set stores the value, moves the knob and writes the axes. Release and disabling clear the holder
 * and go through Set with zeros.
 */
#include "platform/ui/OnScreenJoystick.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace fh {

bool OnScreenJoystick::PointerDown(int pointerId, Vector2 screen) {
    if (held() && holder_ != pointerId) return false;
    holder_ = pointerId;
    // The stick deflects on the press itself, without waiting for a first movement.
    Drag(pointerId, screen);
    return true;
}

void OnScreenJoystick::Drag(int pointerId, Vector2 screen) {
    if (pointerId != holder_) return;
    GameObject* go = gameObject();
    std::optional<Rect> rect = go ? UiLayout::ScreenRect(*go) : std::nullopt;
    Canvas* canvas = go ? UiLayout::CanvasOf(*go) : nullptr;
    if (!rect || !canvas) return;
    if (!(movementRange > 0) || !std::isfinite(movementRange)) {
        Debug::LogError("OnScreenJoystick \"" + name() + "\": movement range must be above 0; the stick stays put");
        return;
    }
    const float scale =
        UiLayout::ScaleFactor(*canvas, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Written as a negation so that NaN is rejected along with zero and negatives, before the
    // division below.
    if (!(scale > 0)) return;
    Vector2 offset = (screen - rect->center()) * (1.0f / scale);
    float length = offset.magnitude();
    if (!std::isfinite(length)) return;
    // Shortens the offset but keeps its direction. With range 60 and scale 2, a pointer 240 pixels
    // to the right gives 120 units, cut to 60, and so a value of 1.
    if (length > movementRange) offset = offset * (movementRange / length);
    Set(offset * (1.0f / movementRange), offset);
}

void OnScreenJoystick::PointerUp(int pointerId) {
    if (pointerId != holder_) return;
    holder_ = kNoPointer;
    Set({}, {});
}

void OnScreenJoystick::OnDisable() {
    if (!held()) return;  // never touched: the axes may belong to a pad or a script
    holder_ = kNoPointer;
    Set({}, {});
}

RectTransform* OnScreenJoystick::Knob() const {
    if (RectTransform* k = knob.get()) return k;
    Transform* t = transform();
    if (!t) return nullptr;
    for (Transform* child : t->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

void OnScreenJoystick::Set(Vector2 value, Vector2 offset) {
    value_ = value;
    // The knob takes the offset in canvas units, while the axes take the fraction; it moves even
    // when there is no InputSystem.
    if (RectTransform* k = Knob()) k->set_anchoredPosition(offset);
    Engine* engine = Engine::TryGet();
    InputSystem* input = engine ? engine->GetService<InputSystem>() : nullptr;
    if (!input) return;
    if (!horizontalAxis.empty()) input->SetAxis(horizontalAxis, value.x);
    if (!verticalAxis.empty()) input->SetAxis(verticalAxis, value.y);
}

}  // namespace fh
