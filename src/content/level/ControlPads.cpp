/*
 * Builds the on-screen controls as images under a kit object, each with its stick or button
 * component on the image itself and the knob or label as a child. AxisPad is a Pad whose button is
 * also given an axis and a value.
 */
#include "content/level/ControlPads.h"

#include "content/UiStyle.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"

namespace fh::content::level::pads {

namespace {
constexpr float kStickSize = 240;
constexpr float kKnobSize = 110;
// At a full push the knob's rim is 80 + 55 = 135 from the centre, 15 past the rim of the base at
// 120.
constexpr float kStickRange = 80;  // canvas units from the centre for a full push
}  // namespace

using ui::At;

OnScreenJoystick* Stick(GameObject* kit, const char* name, const char* horizontal, const char* vertical) {
    GameObject* go = ui::AddImage(kit, name, At({0, 0}, {kEdge, kEdge}, {kStickSize, kStickSize}), ui::kControl)
                         ->gameObject();
    auto* stick = go->AddComponent<OnScreenJoystick>();
    stick->horizontalAxis = horizontal;
    stick->verticalAxis = vertical;
    stick->movementRange = kStickRange;
    ui::AddImage(go, "Knob", ui::Centre({}, {kKnobSize, kKnobSize}), ui::kKnob);
    return stick;
}

OnScreenButton* Pad(GameObject* kit, const char* name, const char* label, Vector2 offset, Vector2 size, Color face) {
    GameObject* go = ui::AddImage(kit, name, At({1, 0}, offset, size), face)->gameObject();
    ui::AddText(go, "Label", label, ui::Fill(6), {24, ui::kText});
    return go->AddComponent<OnScreenButton>();
}

OnScreenButton* AxisPad(GameObject* kit, const char* name, const char* label, Vector2 offset, Vector2 size, Color face,
                        const char* axis, float value) {
    OnScreenButton* b = Pad(kit, name, label, offset, size, face);
    b->axisName = axis;
    b->axisValue = value;
    return b;
}

// The alpha is replaced, not multiplied, so the colour's own transparency does not count.
Color Tinted(Color c) { return {c.r, c.g, c.b, 0.55f}; }

}  // namespace fh::content::level::pads
