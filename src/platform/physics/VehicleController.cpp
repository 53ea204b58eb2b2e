#include "platform/physics/VehicleController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {

// Wheel rays see what the chassis would collide with: not the chassis itself,
// not triggers, not layers the vehicle ignores. (Bullet's own raycaster stops at
// a trigger and misses static objects that are not rigid bodies.)
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& world, const Rigidbody& chassis, int chassisId)
        : world_(world), chassis_(chassis), chassisId_(chassisId) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        WheelRay ray(from, to, world_, chassisId_, chassis_.gameObject()->layer());
        world_.bullet().rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    struct WheelRay final : btCollisionWorld::ClosestRayResultCallback {
        WheelRay(const btVector3& from, const btVector3& to, const PhysicsWorld& w, int id, int l)
            : ClosestRayResultCallback(from, to), world(w), chassisId(id), layer(l) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex3() == bt::kNone || !o->hasContactResponse()) return false;
            if (o->getUserIndex2() == chassisId) return false;
            return world.LayersCollide(o->getUserIndex(), layer);
        }
        const PhysicsWorld& world;
        int chassisId;
        int layer;
    };

    PhysicsWorld& world_;
    const Rigidbody& chassis_;
    int chassisId_;
};

float Clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

// A tuning value that would break the simulation falls back to a sane one.
float AtLeast(float v, float minimum) { return std::isfinite(v) && v >= minimum ? v : minimum; }

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
    if (world_) world_->RemoveVehicle(*this);
}

void VehicleController::OnEnable() {
    ValidateTuning();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddVehicle(*this);
}

void VehicleController::OnDisable() {
    if (world_) world_->RemoveVehicle(*this);
}

void VehicleController::ValidateTuning() {
    struct Field {
        const char* name;
        float value;
    };
    for (Field f : {Field{"wheelRadius", wheelRadius}, Field{"suspensionRestLength", suspensionRestLength},
                    Field{"suspensionStiffness", suspensionStiffness}, Field{"maxSuspensionTravel", maxSuspensionTravel},
                    Field{"frictionSlip", frictionSlip}}) {
        if (!(std::isfinite(f.value) && f.value > 0))
            Debug::LogError(fmt::format("VehicleController of \"{}\": {} {:g} must be positive and finite; a minimum is "
                                        "used",
                                        name(), f.name, f.value));
    }
    for (const Vector3& p : wheelPositions)
        if (!p.IsFinite())
            Debug::LogError(fmt::format("VehicleController of \"{}\": wheel position {} is not finite; the origin is used",
                                        name(), bt::Text(p)));
}

void VehicleController::SetInput(float throttle, float steer, float brake) {
    if (!std::isfinite(throttle) || !std::isfinite(steer) || !std::isfinite(brake))
        Debug::LogError(fmt::format("VehicleController of \"{}\": input ({:g}, {:g}, {:g}) is not finite; read as 0",
                                    name(), throttle, steer, brake));
    throttle_ = Clean(throttle, -1, 1);
    steer_ = Clean(steer, -1, 1);
    brake_ = Clean(brake, 0, 1);
}

void VehicleController::SetHandbrake(bool on) { handbrake_ = on; }

void VehicleController::ReadInputAxes() {
    // Brake reads 0..1: the key gives full braking, a pad trigger anything between.
    SetInput(Input::GetAxis("Vertical"), Input::GetAxis("Horizontal"), std::max(0.0f, Input::GetAxisRaw("Brake")));
    // The on-screen kit's and the pad's handbrake button.
    SetHandbrake(Input::GetButton("Handbrake"));
}

void VehicleController::FixedUpdate() {
    if (useInputAxes) ReadInputAxes();
}

Rigidbody* VehicleController::Body() const {
    if (!body_) body_.reset(GetComponent<Rigidbody>());
    return body_.get();
}

bool VehicleController::Drivable(const Rigidbody* rb) const {
    return rb && world_ && rb->world_ == world_ && rb->inBullet_ && !rb->isKinematic();
}

float VehicleController::ForwardSpeed() const {
    Rigidbody* rb = body_.get();
    if (!Drivable(rb)) return 0.0f;
    return Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward()) * 3.6f;
}

float VehicleController::CurrentSpeed() const {
    Rigidbody* rb = body_.get();
    if (!Drivable(rb)) return 0.0f;
    return rb->velocity().magnitude() * 3.6f;
}

float VehicleController::CurrentSteerAngle() const { return steerAngle_; }

bool VehicleController::IsWheelGrounded(int wheel) const {
    if (wheel < 0 || wheel > 3) {
        Debug::LogError(fmt::format("VehicleController of \"{}\": wheel {} is not 0..3", name(), wheel));
        return false;
    }
    return vehicle_ && active_ && vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

int VehicleController::WheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += IsWheelGrounded(i) ? 1 : 0;
    return n;
}

void VehicleController::ReleaseVehicle() {
    active_ = false;
    vehicle_.reset();
    raycaster_.reset();
    if (vehicleBody_ && vehicleBody_ == body_.get()) vehicleBody_->SetKeepAwake(false);
    vehicleBody_ = nullptr;
}

void VehicleController::CreateVehicle(Rigidbody& rb) {
    raycaster_ = std::make_unique<WheelRaycaster>(*world_, rb, rb.id_);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, rb.body_.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
    // An axle along -x makes Bullet's wheels roll toward +z.
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    // Bullet leaves a new wheel's suspension force unset until the vehicle's first
    // update, and the grip of the first drive is read from it before that.
    for (int i = 0; i < 4; ++i)
        vehicle_->addWheel(bt::ToBt(wheelPositions[static_cast<size_t>(i)]), down, axle, suspensionRestLength,
                           wheelRadius, tuning, i < 2)
            .m_wheelsSuspensionForce = 0;
    vehicleBody_ = &rb;
    // A vehicle must not fall asleep under its driver.
    rb.SetKeepAwake(true);
}

void VehicleController::ApplyTuning(const Rigidbody& rb) {
    const float weight = rb.mass() * world_->gravity().magnitude();
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        Vector3 mount = wheelPositions[static_cast<size_t>(i)];
        if (!mount.IsFinite()) mount = Vector3{};
        w.m_chassisConnectionPointCS = bt::ToBt(mount - rb.com_);  // Bullet measures from the centre of mass
        w.m_wheelsRadius = AtLeast(wheelRadius, 0.05f);
        w.m_suspensionRestLength1 = AtLeast(suspensionRestLength, 0.01f);
        w.m_suspensionStiffness = AtLeast(suspensionStiffness, 0.1f);
        w.m_wheelsDampingCompression = AtLeast(suspensionCompressionDamping, 0.0f);
        w.m_wheelsDampingRelaxation = AtLeast(suspensionRelaxationDamping, 0.0f);
        w.m_maxSuspensionTravelCm = AtLeast(maxSuspensionTravel, 0.01f) * 100.0f;
        w.m_frictionSlip = AtLeast(frictionSlip, 0.01f);
        w.m_rollInfluence = AtLeast(rollInfluence, 0.0f);
        // Each wheel can carry the whole vehicle twice over (landing after a jump).
        w.m_maxSuspensionForce = std::max(2.0f * weight, 1.0f);
    }
}

void VehicleController::ApplyCommands(float dt) {
    const float forward = ForwardSpeed();
    float engine = 0;
    float brakeForce = brake_ * AtLeast(maxBrakeForce, 0);
    if (brake_ <= 0) {
        // Throttle against the direction of travel brakes first, then drives.
        if (throttle_ > 0) {
            if (forward < -1.0f)
                brakeForce = throttle_ * maxBrakeForce;
            else if (forward < topSpeed)
                engine = throttle_ * maxMotorForce;
        } else if (throttle_ < 0) {
            if (forward > 1.0f)
                brakeForce = -throttle_ * maxBrakeForce;
            else if (-forward < reverseTopSpeed)
                engine = throttle_ * maxMotorForce * reverseForceFactor;
        }
    }
    if (engine == 0 && brakeForce == 0) brakeForce = rollingResistance;
    steerAngle_ = steer_ * maxSteerAngle;
    const float steerRadians = steerAngle_ * Mathf::Deg2Rad;
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool driven = drive == Drive::AllWheels || (front ? drive == Drive::FrontWheels : drive == Drive::RearWheels);
        float wheelEngine = driven ? engine : 0.0f;
        float wheelBrake = brakeForce;
        if (!front && handbrake_) {
            wheelEngine = 0;
            wheelBrake = std::max(wheelBrake, handbrakeForce);
        }
        // Bullet lets a wheel pass on any force when it is not also turning; a tyre
        // passes on at most its grip, or a hard stop would flip the vehicle.
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        const float grip = info.m_wheelsSuspensionForce * info.m_frictionSlip;
        wheelEngine = std::isfinite(wheelEngine) ? std::clamp(wheelEngine, -grip, grip) : 0.0f;
        wheelBrake = std::isfinite(wheelBrake) ? std::clamp(wheelBrake, 0.0f, grip) : 0.0f;
        vehicle_->applyEngineForce(wheelEngine, i);
        // Bullet's brake is the largest rolling impulse per step.
        vehicle_->setBrake(wheelBrake * dt, i);
        vehicle_->setSteeringValue(front && std::isfinite(steerRadians) ? steerRadians : 0.0f, i);
    }
}

void VehicleController::SyncBeforeStep(float dt) {
    Rigidbody* rb = Body();
    if (!rb && !warnedNoBody_) {
        warnedNoBody_ = true;
        Debug::LogError(fmt::format("VehicleController of \"{}\": needs a Rigidbody on the same object", name()));
    }
    // Parked (kinematic, or no body in the world): no wheel forces at all.
    active_ = Drivable(rb);
    if (!active_) return;
    if (!vehicle_ || vehicleBody_ != rb) {
        ReleaseVehicle();
        CreateVehicle(*rb);
        active_ = true;
    }
    ApplyTuning(*rb);
    ApplyCommands(dt);
    // Wheels push before the step rather than as a Bullet action after it: the
    // body's velocity after the step then has no leftover suspension impulse in it
    // (a vehicle at rest reads 0 km/h, not g x dt).
    vehicle_->updateVehicle(dt);
}

void VehicleController::AfterStep() {
    Rigidbody* rb = body_.get();
    if (!vehicle_ || !active_ || !rb) return;
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        // Keep the spin angle small so float precision lasts a whole session.
        w.m_rotation = std::fmod(w.m_rotation, 2.0f * Mathf::PI);
    }
    PoseVisuals(*rb);
}

void VehicleController::PoseVisuals(const Rigidbody& rb) {
    const Quaternion chassis = rb.rotation();
    for (int i = 0; i < 4; ++i) {
        Transform* visual = wheelVisuals[static_cast<size_t>(i)].get();
        if (!visual) continue;
        vehicle_->updateWheelTransform(i, false);
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        Quaternion turn = Quaternion::AngleAxis(w.m_steering * Mathf::Rad2Deg, Vector3::up()) *
                          Quaternion::AngleAxis(w.m_rotation * Mathf::Rad2Deg, Vector3::right());
        visual->SetPositionAndRotation(bt::FromBt(w.m_worldTransform.getOrigin()), chassis * turn);
    }
}

}  // namespace fh
