/*
 * Turns flight input into forces on a Rigidbody, once per physics step. FixedUpdate reads the axes
 * if asked to, moves the engine force according to the lift input, then applies lift, steering and
 * levelling. Values from SetInput stay in effect until they are replaced, while spin from Spin
 * adds up and is used up by the next step.
 */
#include "platform/physics/HelicopterController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {
// std::clamp would let NaN through, so finiteness is tested first; an infinite input therefore
// reads as 0, not as full deflection.
float Clean(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

void HelicopterController::set_EngineForce(float newtons) {
    if (!std::isfinite(newtons)) {
        Debug::LogError(fmt::format("HelicopterController of \"{}\": engine force {:g} is not finite; kept {:g}", name(),
                                    newtons, engineForce_));
        return;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when MaxEngineForce is negative.
    engineForce_ = std::clamp(newtons, 0.0f, std::max(0.0f, MaxEngineForce));
}

void HelicopterController::SetInput(float lift, float pitch, float yaw, float roll) {
    if (!std::isfinite(lift) || !std::isfinite(pitch) || !std::isfinite(yaw) || !std::isfinite(roll))
        Debug::LogError(fmt::format("HelicopterController of \"{}\": input ({:g}, {:g}, {:g}, {:g}) is not finite; read "
                                    "as 0",
                                    name(), lift, pitch, yaw, roll));
    lift_ = Clean(lift);
    pitch_ = Clean(pitch);
    yaw_ = Clean(yaw);
    roll_ = Clean(roll);
}

void HelicopterController::Spin(float force) {
    if (!std::isfinite(force)) {
        Debug::LogError(fmt::format("HelicopterController of \"{}\": spin force {:g} is not finite; ignored", name(), force));
        return;
    }
    pendingSpin_ += force;
}

void HelicopterController::ReadInputAxes() {
    SetInput(Input::GetAxisRaw("Lift"), Input::GetAxis("Vertical"), Input::GetAxis("Horizontal"),
             Input::GetAxisRaw("Roll"));
}

void HelicopterController::UpdateEngine(float dt) {
    float force = engineForce_;
    // With the default rates and a step of 0.02 s, full lift adds 160 N, no input takes away 80 N
    // and full down input takes away 160 N.
    if (lift_ > 0)
        force += engineForceRise * lift_ * dt;
    else
        force -= engineForceFall * (1.0f - lift_) * dt;
    set_EngineForce(std::isfinite(force) ? force : 0.0f);
}

Rigidbody* HelicopterController::Body() {
    if (!body_) body_.reset(GetComponent<Rigidbody>());
    if (!body_ && !warnedNoBody_) {
        warnedNoBody_ = true;
        Debug::LogError(fmt::format("HelicopterController of \"{}\": needs a Rigidbody on the same object", name()));
    }
    return body_.get();
}

void HelicopterController::FixedUpdate() {
    if (useInputAxes) ReadInputAxes();
    UpdateEngine(Time::fixedDeltaTime());
    float spin = pendingSpin_ + std::max(0.0f, spinForce);
    // Cleared before the body is checked, so spin asked for while there is no body or a kinematic
    // one is dropped, not saved up.
    pendingSpin_ = 0;
    Rigidbody* rb = Body();
    if (!rb || rb->isKinematic()) return;
    rb->AddRelativeForce(Vector3(0, engineForce_, 0));
    // Positive pitch about +x tips the nose down; positive roll input banks right (-z).
    rb->AddRelativeTorque(Vector3(pitch_ * pitchForce, yaw_ * yawForce + spin, -roll_ * rollForce));
    if (stability > 0) {
        // Torque about up x worldUp turns the own up axis back toward the sky.
        Vector3 up = rb->rotation() * Vector3::up();
        // The torque grows with the sine of the tilt: at 30 degrees and a stability of 1500 it is
        // 750 newton metres, and it is zero when upright.
        rb->AddTorque(Vector3::Cross(up, Vector3::up()) * stability);
    }
}

}  // namespace fh
