/*
 * Turns pointer presses into input. The holders_ list has the pointers now down, and Apply runs
 * only when it gains its first entry or loses its last.
 */
#include "platform/ui/OnScreenButton.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace fh {

void OnScreenButton::PointerDown(int pointerId) {
    if (std::find(holders_.begin(), holders_.end(), pointerId) != holders_.end()) return;
    holders_.push_back(pointerId);
    // With pointers 3 and 5 down, the second press applies nothing, and lifting 3 keeps the button
    // held.
    if (holders_.size() == 1) Apply(true);
}

void OnScreenButton::PointerUp(int pointerId) {
    auto it = std::find(holders_.begin(), holders_.end(), pointerId);
    if (it == holders_.end()) return;
    holders_.erase(it);
    if (holders_.empty()) Apply(false);
}

void OnScreenButton::OnDisable() {
    if (holders_.empty()) return;  // never touched: the axis may belong to a pad or a script
    // Once cleared, a late PointerUp finds no entry and releases nothing twice.
    holders_.clear();
    Apply(false);
}

void OnScreenButton::Apply(bool down) {
    Engine* engine = Engine::TryGet();
    InputSystem* input = engine ? engine->GetService<InputSystem>() : nullptr;
    if (!input) return;
    if (!buttonName.empty()) {
        if (down)
            input->PressButton(buttonName);
        else
            input->ReleaseButton(buttonName);
    }
    if (!axisName.empty()) input->SetAxis(axisName, down ? axisValue : 0.0f);
}

}  // namespace fh
