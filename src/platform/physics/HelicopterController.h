#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace fh {

class Rigidbody;

// Force-based flight on the object's Rigidbody. The rotor lifts along the
// helicopter's own up axis with the current engine force, which rises toward
// MaxEngineForce while lift is asked for and falls without it; pitch, yaw and
// roll are torques about the helicopter's own axes, and a levelling torque pulls
// it back upright. Above its weight it climbs, below it sinks.
//
// Input: SetInput() from code, or with useInputAxes: Space climbs, LeftShift
// descends, "Vertical" pitches (positive: nose down, forward), "Horizontal"
// yaws (positive: right), Q and E roll left and right.
class HelicopterController final : public Component {
public:
    float MaxEngineForce = 20000.0f;   // newtons of lift at full power
    float engineForceRise = 8000.0f;   // newtons per second gained at full lift input
    float engineForceFall = 4000.0f;   // newtons per second lost without lift input (twice with down input)
    float pitchForce = 2000.0f;        // newton metres at full input, about the own right axis
    float yawForce = 2000.0f;          // about the own up axis
    float rollForce = 2000.0f;         // about the own forward axis
    float stability = 1500.0f;         // newton metres per unit of tilt pulling back upright (0: none)
    // While positive: a spin torque (newton metres) about the own up axis every
    // physics step, as after a hit. Game code winds it down.
    float spinForce = 0.0f;
    bool useInputAxes = false;

    // Current lift force in newtons, 0..MaxEngineForce.
    float EngineForce() const { return engineForce_; }
    void set_EngineForce(float newtons);

    // lift -1..1 (positive climbs), pitch, yaw, roll -1..1.
    void SetInput(float lift, float pitch, float yaw, float roll = 0.0f);
    float lift() const { return lift_; }
    // Spins the helicopter about its own up axis with this torque for the next physics step.
    void Spin(float force);

    void FixedUpdate() override;

private:
    void ReadInputAxes();
    void UpdateEngine(float dt);
    Rigidbody* Body();

    Ref<Rigidbody> body_;
    float engineForce_ = 0.0f;
    float lift_ = 0, pitch_ = 0, yaw_ = 0, roll_ = 0;
    float pendingSpin_ = 0.0f;
    bool warnedNoBody_ = false;
};

}  // namespace fh
