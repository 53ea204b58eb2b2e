/*
 * Turns each way of moving into one write of all five input axes through a shared helper, which
 * looks up the current engine's input on each call and does nothing when there is none.
 */
#include "app/autoplay/PadAxes.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace fh::app {

namespace {

void Set(float vertical, float horizontal, float brake, float lift, float roll) {
    Engine* engine = Engine::TryGet();
    InputSystem* input = engine ? engine->GetService<InputSystem>() : nullptr;
    if (!input) return;
    input->SetAxis("Vertical", vertical);
    input->SetAxis("Horizontal", horizontal);
    input->SetAxis("Brake", brake);
    input->SetAxis("Lift", lift);
    input->SetAxis("Roll", roll);
}

}  // namespace

void PadAxes::Drive(float throttle, float steer, float brake) { Set(throttle, steer, brake, 0, 0); }

// Flying shares axes with driving: pitch goes out on "Vertical" and yaw on "Horizontal", with the
// brake held at 0.
void PadAxes::Fly(float lift, float pitch, float yaw, float roll) { Set(pitch, yaw, 0, lift, roll); }

void PadAxes::Walk(float forward, float turn) { Set(forward, turn, 0, 0, 0); }

void PadAxes::Release() { Set(0, 0, 0, 0, 0); }

}  // namespace fh::app
