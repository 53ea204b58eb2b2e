#pragma once
#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class btRaycastVehicle;
struct btVehicleRaycaster;

namespace fh {

class PhysicsWorld;
class Rigidbody;

// A raycast vehicle (trucks, cars) on the Rigidbody of its object: four wheels
// on suspension rays, driven by throttle, brake, steering and handbrake. Each
// wheel is a ray down from its mount point; the chassis colliders never touch
// the road. While the body is kinematic the vehicle stands still: no wheel
// forces, speed 0.
//
// Input: SetInput() from code (autoplay, AI), or with useInputAxes the
// "Vertical" (throttle, negative reverses) and "Horizontal" (steering) axes, the
// "Brake" axis (Space) and the "Handbrake" button, read every physics step.
class VehicleController final : public Component {
public:
    enum class Drive { FrontWheels, RearWheels, AllWheels };
    enum Wheel { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

    VehicleController();
    ~VehicleController() override;

    // ---- tuning (designer fields; read every step)
    float maxMotorForce = 2500.0f;      // newtons at each driven wheel at full throttle
    float reverseForceFactor = 0.6f;    // share of the motor force in reverse
    float maxBrakeForce = 6000.0f;      // newtons at each wheel at full brake
    float handbrakeForce = 8000.0f;     // newtons at each rear wheel
    float rollingResistance = 60.0f;    // newtons per wheel slowing a coasting vehicle
    float maxSteerAngle = 30.0f;        // degrees at the front wheels
    float topSpeed = 120.0f;            // km/h; no drive force beyond
    float reverseTopSpeed = 30.0f;      // km/h
    float wheelRadius = 0.4f;           // metres
    float suspensionRestLength = 0.3f;  // metres from mount point to wheel centre, unloaded
    float suspensionStiffness = 20.0f;  // per unit of mass: the body sags about g / (4 x this)
    float suspensionCompressionDamping = 4.4f;
    float suspensionRelaxationDamping = 2.3f;
    float maxSuspensionTravel = 0.3f;   // metres
    float frictionSlip = 1.0f;          // tyre grip, like a friction coefficient
    float rollInfluence = 0.1f;         // 0: side forces do not roll the body
    Drive drive = Drive::AllWheels;
    // Suspension mount points in the object's local space (see Wheel for the order).
    std::array<Vector3, 4> wheelPositions{Vector3(-0.8f, 0.0f, 1.3f), Vector3(0.8f, 0.0f, 1.3f),
                                          Vector3(-0.8f, 0.0f, -1.3f), Vector3(0.8f, 0.0f, -1.3f)};
    // Visible wheels posed after each step, when set (they should carry no colliders).
    std::array<Ref<Transform>, 4> wheelVisuals;
    bool useInputAxes = false;

    // ---- driving
    // throttle -1..1 (negative: reverse), steer -1..1 (positive: right), brake 0..1.
    void SetInput(float throttle, float steer, float brake);
    void SetHandbrake(bool on);
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    float brake() const { return brake_; }
    bool handbrake() const { return handbrake_; }

    // Speed in km/h (0 while kinematic or without a body in the world).
    float CurrentSpeed() const;
    // Signed km/h along the vehicle's forward axis (negative when reversing).
    float ForwardSpeed() const;
    float CurrentSteerAngle() const;  // degrees, as applied in the last step
    int WheelsOnGround() const;
    bool IsWheelGrounded(int wheel) const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend class PhysicsWorld;

    Rigidbody* Body() const;
    bool Drivable(const Rigidbody* rb) const;
    void ReadInputAxes();
    // World side: before each step (make, park or drive the Bullet vehicle) and after it.
    void SyncBeforeStep(float dt);
    void AfterStep();
    void ReleaseVehicle();
    void CreateVehicle(Rigidbody& rb);
    void ApplyTuning(const Rigidbody& rb);
    void ApplyCommands(float dt);
    void PoseVisuals(const Rigidbody& rb);
    void ValidateTuning();

    PhysicsWorld* world_ = nullptr;
    mutable Ref<Rigidbody> body_;
    Rigidbody* vehicleBody_ = nullptr;  // the body the Bullet vehicle was made on
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    bool active_ = false;  // driving this step (dynamic body in the world)
    bool warnedNoBody_ = false;
    float throttle_ = 0, steer_ = 0, brake_ = 0;
    bool handbrake_ = false;
    float steerAngle_ = 0;
};

}  // namespace fh
