#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class RectTransform;

// A touch stick of the on-screen kit. A press inside its rectangle takes it; the
// pointer's offset from the rectangle's centre, `movementRange` canvas units for
// a full push and no further, sets `horizontalAxis` and `verticalAxis` to -1..1
// through InputSystem::SetAxis, and the knob follows the pointer. Letting go,
// hiding or disabling it returns both axes and the knob to 0. An empty axis name
// leaves that axis alone (a steering stick that only steers). One pointer holds
// it at a time; others that press it change nothing.
class OnScreenJoystick : public Component {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float movementRange = 60.0f;  // canvas units
    Ref<RectTransform> knob;      // empty: the first child with a RectTransform

    static constexpr int kNoPointer = -1000;

    bool held() const { return holder_ != kNoPointer; }
    int holder() const { return holder_; }
    // The stick's deflection, each axis -1..1 (inside the unit circle).
    Vector2 value() const { return value_; }

    // The UI's pointer handling: `screen` in pixels, origin bottom left. A press
    // is refused (false) while another pointer holds the stick.
    bool PointerDown(int pointerId, Vector2 screen);
    void Drag(int pointerId, Vector2 screen);
    void PointerUp(int pointerId);

    void OnDisable() override;

private:
    void Set(Vector2 value, Vector2 offset);
    RectTransform* Knob() const;

    int holder_ = kNoPointer;
    Vector2 value_;
};

}  // namespace fh
