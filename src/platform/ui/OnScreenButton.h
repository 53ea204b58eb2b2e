#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace fh {

// A touch button of the on-screen driving kit (a pedal, the handbrake). While a
// pointer or a finger holds it, the InputSystem button `buttonName` is down and
// the axis `axisName` reads `axisValue`; when the last one lets go, the button is
// released and the axis goes back to 0. Either name may be empty. Hiding or
// disabling it lets go at once, so a control taken away never sticks.
//
// The UI's pointer handling (UiEventSystem) calls PointerDown/PointerUp; the
// element needs an Image (or another graphic) for the pointer to find it.
class OnScreenButton : public Component {
public:
    std::string buttonName;
    std::string axisName;
    float axisValue = 1.0f;

    bool held() const { return !holders_.empty(); }
    // Each pointer counts once; the button stays held until every holder let go.
    void PointerDown(int pointerId);
    void PointerUp(int pointerId);

    void OnDisable() override;

private:
    void Apply(bool down);

    std::vector<int> holders_;
};

}  // namespace fh
