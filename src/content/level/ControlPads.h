#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace fh {
class OnScreenButton;
class OnScreenJoystick;
}  // namespace fh

// The pieces of the on-screen kits a phone player holds: a stick at the bottom
// left and pads at the bottom right, each setting the input axes the keys and the
// pad do. The level's kits and the stunt courses' truck share them.
namespace fh::content::level::pads {

inline constexpr float kEdge = 40;
inline constexpr float kPedalWidth = 130;
inline constexpr float kGap = 20;

// A stick at the bottom left setting `horizontal` and `vertical` ("" for none).
OnScreenJoystick* Stick(GameObject* kit, const char* name, const char* horizontal, const char* vertical);
// A pedal or button `size` units large, its bottom-right corner `offset` from the screen's.
OnScreenButton* Pad(GameObject* kit, const char* name, const char* label, Vector2 offset, Vector2 size, Color face);
// A pad that holds `axis` at `value` while pressed.
OnScreenButton* AxisPad(GameObject* kit, const char* name, const char* label, Vector2 offset, Vector2 size, Color face,
                        const char* axis, float value);
// A pedal's face lets the road show through.
Color Tinted(Color c);

}  // namespace fh::content::level::pads
