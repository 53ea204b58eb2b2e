#include "app/autoplay/AutoPilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay/PadAxes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace fh::app {

namespace {
constexpr float kKmh = 3.6f;
// Position hold: the slowest speed over the spot, and the share of the most a
// tilt can accelerate that a speed plan counts on for slowing down.
constexpr float kHoldSpeed = 3.0f;
constexpr float kSlowingShare = 0.4f;
// Vertical: m/s wanted per metre of height off, and m/s^2 per m/s off.
constexpr float kHeightGain = 0.6f;
constexpr float kClimbGain = 1.5f;
// Attitude: each axis settles as fast as its torque can swing the machine
// through this step (radians) at full input, within these bounds (rad/s).
constexpr float kTiltStep = 0.15f;
constexpr float kYawStep = 0.5f;
constexpr float kSlowestAxis = 0.3f;
constexpr float kFastestAxis = 3.0f;
// Before anything is learnt, a machine turns as a body of its mass this many
// square metres of inertia would.
constexpr float kGuessInertiaPerKg = 3.0f;
// Learn only this far above the standing height: the ground's pushes are not the pilot's.
constexpr float kLearnAbove = 0.5f;
// The speed loop settles this many times slower than the tilt, the position
// loop four times slower again (critically damped); braking starts this many
// tilt settling times early.
constexpr float kSpeedLoopShare = 2.5f;
constexpr float kBrakeLead = 1.5f;
// Turn toward the target only when it is this far: over the spot the heading is kept.
constexpr float kTurnDistance = 15.0f;
// Cruising turns into the descent this close (share of arriveRadius) and this slow.
constexpr float kOverTarget = 1.0f;
constexpr float kOverTargetSpeed = 1.5f;
// Climbing turns into cruising this share of cruiseHeight below cruising altitude.
constexpr float kCruiseFrom = 0.3f;
// Standing: the origin no more than this above its standing height.
constexpr float kOnGround = 0.2f;
// Touchdown also shows as no longer sinking (this slow, this long, this near the
// standing height): a machine put down in the air has no standing height yet.
constexpr float kSettledSink = 0.15f;
constexpr float kSettledFor = 0.5f;
constexpr float kSettleBand = 1.5f;
// A short way is flown at most this share of its length high, and at least this high.
constexpr float kHopShare = 0.5f;
constexpr float kHopHeight = 8.0f;
// Obstacles on the way: swept down with a ball this wide (the fuselage and the
// drift of the hold), cleared by this much at cruising height and by half of it
// before it leaves the climb; the sweep starts this far above the higher end.
constexpr float kObstacleRadius = 8.0f;
constexpr float kObstacleClearance = 10.0f;
constexpr float kScanAbove = 500.0f;
// A positive lift input small enough to hold the engine force where it is.
constexpr float kHoldLift = 1e-3f;
constexpr float kDefaultClearance = 1.0f;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }
float GroundDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

float Force(float v) { return std::max(Finite(v, 1.0f), 1.0f); }
float Stability(float v) { return std::max(Finite(v, 0.0f), 0.0f); }

}  // namespace

AutoPilot::AutoPilot(HelicopterController& helicopter) : heli_(&helicopter) {}

void AutoPilot::Follow(const std::vector<Vector3>& corners) {
    const Vector3* end = nullptr;
    for (auto it = corners.rbegin(); it != corners.rend() && !end; ++it)
        if (it->IsFinite()) end = &*it;
    if (!end) {
        if (!corners.empty())
            Debug::LogError(fmt::format("AutoPilot of \"{}\": no route corner is finite; route ignored",
                                        heli_ ? heli_->name() : std::string()));
        if (hasRoute_) Stop();
        return;
    }
    // An end that only shifted a little is flown on to (or, landed, hopped to
    // when it is out of reach); one that moved far is a new flight.
    const bool shifted = hasRoute_ && mode_ != Mode::Idle && GroundDistance(*end, target_) <= arriveRadius &&
                         std::fabs(end->y - target_.y) <= arriveRadius;
    target_ = *end;
    if (mode_ == Mode::Descending && hasRoute_) holdAt_ = target_;
    if (shifted) return;
    hasRoute_ = true;
    pendingTakeOff_ = true;
}

void AutoPilot::Stop() {
    hasRoute_ = false;
    pendingTakeOff_ = false;
    HelicopterController* h = heli_.get();
    if (!h) return;
    holdAt_ = h->transform()->position();
    if (mode_ == Mode::Climbing || mode_ == Mode::Cruising || mode_ == Mode::Descending) {
        SetMode(Mode::Descending);
        return;
    }
    if (mode_ != Mode::Landed) SetMode(Mode::Idle);
}

bool AutoPilot::Arrived() const {
    if (!hasRoute_ || mode_ != Mode::Landed) return false;
    const float d = DistanceToEnd();
    return d >= 0 && d <= arriveRadius;
}

float AutoPilot::DistanceToEnd() const {
    const HelicopterController* h = heli_.get();
    if (!h || !hasRoute_) return -1.0f;
    return GroundDistance(h->transform()->position(), target_);
}

void AutoPilot::SetMode(Mode m) {
    if (m == mode_) return;
    mode_ = m;
    progress_.Reset();
    touchingFor_ = 0;
}

void AutoPilot::TakeOff(Vector3 from, float ground) {
    holdAt_ = from;
    const float clearance = clearance_ >= 0 ? clearance_ : kDefaultClearance;
    // A short way is hopped low; a long one flown at the cruising height.
    const float height = std::min(std::max(Finite(cruiseHeight, 30.0f), 2.0f),
                                  std::max(kHopHeight, kHopShare * GroundDistance(from, target_)));
    cruiseAltitude_ = std::max(ground, target_.y) + clearance + height;
    overObstacles_ = -std::numeric_limits<float>::infinity();
    const float highest = HighestOnTheWay(from, target_);
    if (std::isfinite(highest)) {
        overObstacles_ = highest + clearance + 0.5f * kObstacleClearance;
        cruiseAltitude_ = std::max(cruiseAltitude_, highest + clearance + kObstacleClearance);
    }
    SetMode(Mode::Climbing);
}

// World y of the highest thing the helicopter would meet flying straight from
// `from` to `to`; -infinity without a physics world or with nothing below.
float AutoPilot::HighestOnTheWay(Vector3 from, Vector3 to) const {
    float highest = -std::numeric_limits<float>::infinity();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return highest;
    QueryFilter filter;
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = body_.get();
    const float top = std::max(from.y, to.y) + kScanAbove;
    const Vector3 way = Flat(to - from);
    const int samples = 1 + static_cast<int>(std::ceil(way.magnitude() / kObstacleRadius));
    for (int i = 0; i <= samples; ++i) {
        const Vector3 at = Flat(from) + way * (static_cast<float>(i) / static_cast<float>(samples));
        RaycastHit hit;
        if (world->queries().SphereCast(Vector3(at.x, top, at.z), kObstacleRadius, Vector3::down(), 2.0f * kScanAbove, hit,
                                        filter))
            highest = std::max(highest, hit.point.y);
    }
    return highest;
}

float AutoPilot::GroundHeight(const Rigidbody& rb, Vector3 from) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return -1.0f;
    QueryFilter filter;
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = &rb;
    RaycastHit hit;
    if (!world->queries().Raycast(from, Vector3::down(), 2000.0f, hit, filter)) return -1.0f;
    return hit.distance;
}

AutoPilot::State AutoPilot::Read(const HelicopterController& h, const Rigidbody& rb) const {
    State s;
    const Transform* t = h.transform();
    const Quaternion q = t->rotation();
    s.position = t->position();
    s.velocity = rb.velocity();
    s.up = q * Vector3::up();
    s.forward = Flat(q * Vector3::forward()).normalized();
    if (s.forward.sqrMagnitude() == 0) s.forward = Flat(q * Vector3::down()).normalized();  // nose straight up
    if (s.forward.sqrMagnitude() == 0) s.forward = Vector3::forward();
    s.right = Vector3(s.forward.z, 0, -s.forward.x);
    s.ownForward = q * Vector3::forward();
    s.ownRight = q * Vector3::right();
    s.pitch = std::asin(std::clamp(Vector3::Dot(s.up, s.forward), -1.0f, 1.0f));
    s.bank = std::asin(std::clamp(Vector3::Dot(s.up, s.right), -1.0f, 1.0f));
    const Vector3 w = rb.angularVelocity();
    s.pitchRate = Vector3::Dot(w, s.ownRight);
    s.bankRate = -Vector3::Dot(w, s.ownForward);
    s.yawRate = Vector3::Dot(w, s.up);
    s.height = GroundHeight(rb, s.position);
    if (s.height < 0) s.height = std::max(s.position.y - target_.y, 0.0f);
    s.mass = std::max(rb.mass(), 0.001f);
    s.spinDrag = std::max(Finite(rb.angularDrag(), 0.0f), 0.0f);
    const PhysicsWorld* world = PhysicsWorld::Current();
    s.g = world ? world->gravity().magnitude() : 9.81f;
    return s;
}

void AutoPilot::Tick(float dt) {
    HelicopterController* h = heli_.get();
    if (!h || !std::isfinite(dt) || dt <= 0) return;
    if (!body_) body_.reset(h->GetComponent<Rigidbody>());
    Rigidbody* rb = body_.get();
    if (!rb) return;
    frozen_ = rb->isKinematic();
    if (frozen_) {
        const PhysicsWorld* world = PhysicsWorld::Current();
        const float hover = rb->mass() * (world ? world->gravity().magnitude() : 9.81f);
        PadAxes::Fly(mode_ == Mode::Landed || mode_ == Mode::Idle ? -1.0f : Lift(*h, hover), 0, 0, 0);
        return;
    }
    const State s = Read(*h, *rb);
    if (!turnsGuessed_) {
        const float guess = 1.0f / (kGuessInertiaPerKg * s.mass);
        pitchTurn_.Reset(guess);
        bankTurn_.Reset(guess);
        yawTurn_.Reset(guess);
        turnsGuessed_ = true;
    }
    Learn(s, s.height > (clearance_ >= 0 ? clearance_ : kDefaultClearance) + kLearnAbove);
    pitchGains_ = Gains(pitchTurn_, h->pitchForce, h->stability, s.spinDrag, kTiltStep);
    bankGains_ = Gains(bankTurn_, h->rollForce, h->stability, s.spinDrag, kTiltStep);
    yawGains_ = Gains(yawTurn_, h->yawForce, 0.0f, s.spinDrag, kYawStep);
    Choose(s, dt);
    if (mode_ == Mode::Idle || mode_ == Mode::Landed || (mode_ == Mode::Stuck && s.height <= clearance_ + kOnGround)) {
        PadAxes::Fly(-1, 0, 0, 0);  // engine down
        applied_.at = -1;
        return;
    }
    Fly(*h, s, Plan(s));
}

void AutoPilot::Learn(const State& s, bool airborne) {
    const double now = Time::fixedTime();
    if (!airborne) {
        applied_.at = -1;
        return;
    }
    if (applied_.at < 0 || now <= applied_.at) return;
    const float seconds = static_cast<float>(now - applied_.at);
    // The body's angular drag slows every turn by itself; only the rest is the torque's doing.
    // Otherwise a steady turn held against the drag reads as a body that hardly answers.
    const float step = std::max(Time::fixedDeltaTime(), 1e-4f);
    const float kept = std::pow(1.0f + s.spinDrag * step, -seconds / step);
    pitchTurn_.Observe(applied_.pitch, seconds, s.pitchRate - kept * applied_.pitchRate);
    bankTurn_.Observe(applied_.bank, seconds, s.bankRate - kept * applied_.bankRate);
    yawTurn_.Observe(applied_.yaw, seconds, s.yawRate - kept * applied_.yawRate);
    applied_.at = -1;
}

void AutoPilot::Remember(const HelicopterController& h, const State& s, float pitch, float roll, float yaw) {
    // The kit's torques about the own axes: the inputs, the levelling pull, a spin.
    const Vector3 level = Vector3::Cross(s.up, Vector3::up()) * Stability(h.stability);
    applied_.pitch = pitch * Finite(h.pitchForce, 0.0f) + Vector3::Dot(level, s.ownRight);
    applied_.bank = roll * Finite(h.rollForce, 0.0f) - Vector3::Dot(level, s.ownForward);
    applied_.yaw = yaw * Finite(h.yawForce, 0.0f) + std::max(Finite(h.spinForce, 0.0f), 0.0f);
    applied_.pitchRate = s.pitchRate;
    applied_.bankRate = s.bankRate;
    applied_.yawRate = s.yawRate;
    applied_.at = Time::fixedTime();
}

AutoPilot::AxisGains AutoPilot::Gains(const TurnResponse& r, float force, float spring, float drag, float step) const {
    const float perTorque = r.perTorque();
    const float torque = Force(force);
    AxisGains g;
    // As fast as full input can swing it through the step, critically damped.
    g.bandwidth = std::clamp(std::sqrt(torque * perTorque / step), kSlowestAxis, kFastestAxis);
    const float stiffness = g.bandwidth * g.bandwidth / perTorque;  // N m per radian
    g.stiffness = std::max(0.0f, stiffness - Stability(spring)) / torque;
    // The body's angular drag already damps part of it.
    g.damping = std::max(0.0f, 2.0f * g.bandwidth - drag) / perTorque / torque;
    return g;
}

void AutoPilot::Choose(const State& s, float dt) {
    if (clearance_ < 0 && s.velocity.magnitude() < 0.2f && (mode_ == Mode::Idle || mode_ == Mode::Landed))
        clearance_ = s.height;  // standing where it was put
    const bool standing = clearance_ >= 0 && s.height <= clearance_ + kOnGround;
    const float toTarget = GroundDistance(s.position, target_);
    if (pendingTakeOff_) {
        pendingTakeOff_ = false;
        // Already standing on it: there is nowhere to fly.
        if (standing && toTarget <= arriveRadius && (mode_ == Mode::Idle || mode_ == Mode::Landed)) {
            SetMode(Mode::Landed);
            return;
        }
        TakeOff(s.position, s.position.y - s.height);
    }
    switch (mode_) {
        case Mode::Idle:
        case Mode::Stuck:
            return;
        case Mode::Landed:
            if (hasRoute_ && toTarget > arriveRadius) TakeOff(s.position, s.position.y - s.height);
            return;
        case Mode::Climbing:
            if (s.position.y >= cruiseAltitude_ - kCruiseFrom * cruiseHeight && s.position.y >= overObstacles_)
                SetMode(Mode::Cruising);
            break;
        case Mode::Cruising:
            if (toTarget < kOverTarget * arriveRadius && Flat(s.velocity).magnitude() < kOverTargetSpeed) {
                holdAt_ = target_;
                SetMode(Mode::Descending);
            }
            break;
        case Mode::Descending: {
            const bool settled = s.velocity.y > -kSettledSink && s.height <= (clearance_ >= 0 ? clearance_ : 0) + kSettleBand;
            touchingFor_ = settled ? touchingFor_ + dt : 0;
            if (standing || touchingFor_ >= kSettledFor) {
                if (clearance_ < 0 || touchingFor_ >= kSettledFor) clearance_ = s.height;
                SetMode(Mode::Landed);
                Debug::Log(fmt::format("AutoPilot of \"{}\": landed, {:.1f} m from the target", heli_->name(),
                                       hasRoute_ ? toTarget : 0.0f));
                return;
            }
            break;
        }
    }
    // Distance still to go in this phase, for the stuck watch.
    float togo = toTarget + std::fabs(cruiseAltitude_ - s.position.y);
    if (mode_ == Mode::Climbing) togo = std::fabs(cruiseAltitude_ - s.position.y);
    if (mode_ == Mode::Descending) togo = GroundDistance(s.position, holdAt_) + s.height;
    progress_.Update(togo, dt);
    if (progress_.sinceProgress() < stuckTime) return;
    holdAt_ = s.position;
    SetMode(Mode::Stuck);
    Debug::LogWarning(fmt::format("AutoPilot of \"{}\": stuck {:.0f} m from the target", heli_->name(), toTarget));
}

Vector3 AutoPilot::HoldOver(const State& s, Vector3 spot, float speed) const {
    const Vector3 off = Flat(spot - s.position);
    const float d = off.magnitude();
    const Vector3 ground = Flat(s.velocity);
    const float most = s.g * std::tan(std::clamp(Finite(maxTilt, 20.0f), 1.0f, 60.0f) * Mathf::Deg2Rad);
    const float slowing = kSlowingShare * most;
    // The loops are as quick as the slower tilt axis allows.
    const float tilt = std::min(pitchGains_.bandwidth, bankGains_.bandwidth);
    const float speedGain = tilt / kSpeedLoopShare;
    const float positionGain = speedGain * 0.25f;
    const Vector3 dir = d > 1e-3f ? off / d : Vector3{};
    const float closing = std::max(0.0f, Vector3::Dot(ground, dir));
    const float braking = std::sqrt(2.0f * slowing * std::max(0.0f, d - 0.2f - closing * kBrakeLead / tilt));
    const float pace = std::min({speed, braking, positionGain * d});
    Vector3 accel = (dir * pace - ground) * speedGain;
    // On the braking curve, slow down at its rate rather than wait to fall behind it.
    if (pace == braking && pace < speed && closing > 0) accel -= dir * slowing;
    return Vector3::ClampMagnitude(accel, most);
}

AutoPilot::Command AutoPilot::Plan(const State& s) const {
    Command c;
    const float up = std::max(Finite(climbRate, 5.0f), 0.1f);
    const float down = std::max(Finite(descentRate, 3.0f), 0.1f);
    const float toAltitude = std::clamp(kHeightGain * (cruiseAltitude_ - s.position.y), -down, up);
    const float clearance = clearance_ >= 0 ? clearance_ : kDefaultClearance;
    switch (mode_) {
        case Mode::Climbing:
            c.accel = HoldOver(s, holdAt_, kHoldSpeed);
            c.climb = toAltitude;
            c.level = s.height <= clearance + kOnGround;  // no tilting while the skids touch
            break;
        case Mode::Cruising:
            c.accel = HoldOver(s, target_, std::max(Finite(cruiseSpeed, 60.0f), 1.0f) / kKmh);
            c.climb = toAltitude;
            c.turnToGoal = GroundDistance(s.position, target_) > kTurnDistance;
            break;
        case Mode::Descending: {
            c.accel = HoldOver(s, holdAt_, kHoldSpeed);
            const float above = s.height - clearance;
            const float slowest = std::min(std::max(Finite(touchdownRate, 0.7f), 0.05f), down);
            // Drifted off the spot: hold the height until back over it.
            c.climb = GroundDistance(s.position, holdAt_) > arriveRadius ? 0.0f
                                                                         : -std::clamp(0.5f * above, slowest, down);
            break;
        }
        default:  // stuck in the air: hover where it is
            c.accel = HoldOver(s, holdAt_, kHoldSpeed);
            c.climb = 0;
            break;
    }
    return c;
}

void AutoPilot::Fly(HelicopterController& h, const State& s, const Command& c) {
    const float most = std::clamp(Finite(maxTilt, 20.0f), 1.0f, 60.0f) * Mathf::Deg2Rad;
    float wantPitch = std::clamp(std::atan(Vector3::Dot(c.accel, s.forward) / s.g), -most, most);
    float wantBank = std::clamp(std::atan(Vector3::Dot(c.accel, s.right) / s.g), -most, most);
    if (c.level) wantPitch = wantBank = 0;
    // Held against the levelling pull, which the kit adds on top.
    const float stability = Stability(h.stability);
    const float pitch = std::clamp(stability * std::sin(wantPitch) / Force(h.pitchForce) +
                                       pitchGains_.stiffness * (wantPitch - s.pitch) - pitchGains_.damping * s.pitchRate,
                                   -1.0f, 1.0f);
    const float roll = std::clamp(stability * std::sin(wantBank) / Force(h.rollForce) +
                                      bankGains_.stiffness * (wantBank - s.bank) - bankGains_.damping * s.bankRate,
                                  -1.0f, 1.0f);
    float heading = 0;
    if (c.turnToGoal) heading = Vector3::SignedAngle(s.forward, Flat(target_ - s.position), Vector3::up()) * Mathf::Deg2Rad;
    const float yaw = std::clamp(yawGains_.stiffness * heading - yawGains_.damping * s.yawRate, -1.0f, 1.0f);
    const float climbAccel = std::clamp(kClimbGain * (c.climb - s.velocity.y), -0.5f * s.g, 0.6f * s.g);
    const float force = s.mass * (s.g + climbAccel) / std::max(s.up.y, 0.5f);
    PadAxes::Fly(Lift(h, force), pitch, yaw, roll);
    Remember(h, s, pitch, roll, yaw);
}

float AutoPilot::Lift(const HelicopterController& h, float wantedForce) const {
    const float step = Time::fixedDeltaTime();
    const float rise = std::max(Finite(h.engineForceRise, 0.0f), 0.0f) * step;
    const float fall = std::max(Finite(h.engineForceFall, 0.0f), 0.0f) * step;
    const float wanted = std::clamp(Finite(wantedForce, 0.0f), 0.0f, std::max(Finite(h.MaxEngineForce, 0.0f), 0.0f));
    const float change = wanted - h.EngineForce();
    if (change >= 0) return rise > 0 ? std::clamp(change / rise, kHoldLift, 1.0f) : 1.0f;
    // The kit lowers the force by the fall rate at 0 and twice that at -1: a smaller
    // drop is a hold or a whole fall step, whichever lands nearer.
    if (fall <= 0) return 0.0f;
    const float drop = -change;
    if (drop >= fall) return -std::clamp(drop / fall - 1.0f, 0.0f, 1.0f);
    return drop > 0.5f * fall ? 0.0f : kHoldLift;
}

}  // namespace fh::app
