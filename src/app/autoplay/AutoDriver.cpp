#include "app/autoplay/AutoDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay/PadAxes.h"
#include "common/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"

namespace fh::app {

namespace {
constexpr float kKmh = 3.6f;
// Rest: slower than this (m/s) counts as standing.
constexpr float kStanding = 0.5f;
// An arrived vehicle that drifts this much past arriveRadius drives on again.
constexpr float kArriveSlack = 1.0f;
// The speed plans aim to be standing this far before the end.
constexpr float kStopShort = 0.5f;
// Never plan slower than a crawl short of the end, or the vehicle would stop early.
constexpr float kCrawl = 1.0f;
// Corners turning less than this are no corners for the speed plan.
constexpr float kStraight = 5.0f;
// Throttle: a base to get rolling, plus a share per m/s below the target speed.
constexpr float kThrottleBase = 0.15f;
constexpr float kThrottleGain = 0.6f;
constexpr float kBrakeGain = 0.4f;
constexpr float kCoastBand = 0.5f;  // m/s above the target speed before braking
// Moving this far resets the stall watch.
constexpr float kStallDistance = 1.0f;
constexpr float kPushing = 0.3f;  // throttle that counts as trying to move
// A back-up ends after this distance even before its time.
constexpr float kBackUpDistance = 6.0f;
constexpr float kBackUpThrottle = 0.8f;
// Getting this much closer between two back-ups counts as progress: tries start over.
constexpr float kTryProgress = 3.0f;
// Rolled past the end by at most this much, the vehicle backs onto it.
constexpr float kBackOntoRange = 15.0f;
constexpr float kBackOntoSpeed = 8.0f / kKmh;
// The traffic watch: the sweep's height above the vehicle's origin, what it adds
// to half the vehicle's width, and how far beyond the stopping distance it looks.
constexpr float kTrafficHeight = 1.0f;
// Half the width of the largest volume that is a person and not the reach round one.
constexpr float kPersonHalfWidth = 1.0f;
// How long a walker it has gone round once no longer holds it.
constexpr float kPassedWalkerSeconds = 30.0f;
constexpr float kTrafficSweepMargin = 0.3f;
constexpr float kTrafficLookBeyond = 10.0f;
// The sweep starts this far behind where its sphere would touch the front.
constexpr float kSweepBehindFront = 0.5f;
// Inside this much more than the gap, a standing vehicle counts as held by the car.
constexpr float kTrafficHeld = 2.0f;
// What a pass keeps to the car it goes round, and how far it backs up first.
constexpr float kPassGap = 1.0f;
constexpr float kPassBackUp = 4.0f;
constexpr float kMinPassOffset = 1.0f;
constexpr float kMaxPassBackUp = 20.0f;
constexpr float kBackUpPace = 3.0f;  // m/s a pass backs up at
constexpr float kPassBeyond = 8.0f;  // metres driven aside past the car's tail
// Metres a pass keeps from a wall beside it, beyond half the vehicle's width: room for its
// body beyond the wheels and for the swing over.
constexpr float kWallMargin = 1.0f;
// Metres above the ground that a pass's check for walls starts.
constexpr float kKerbHeight = 0.3f;
// A back-up stops this close to traffic behind.
constexpr float kBackClear = 1.0f;
// A car whose heading is more against the vehicle's than this (cosine) comes the other way.
constexpr float kOncoming = 0.5f;
// Traffic this close to the front counts as pressed on while it shoves through.
constexpr float kPressReach = 1.5f;
// The share of giveUpTime that passes round traffic may take before it shoves through instead.
constexpr float kPassingTimeShare = 0.5f;
// Traffic this close to the middle at a give-up counts as pinning it.
constexpr float kPinnedRadius = 8.0f;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }
float GroundDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// What stands in the way: a car's or a person's body, or a walker's volume (people
// walk through each other, so a walker is all volume), not the reach round an
// armed one or a car's sensor.
bool InTheWay(const Collider& c) {
    if (!c.isTrigger()) return true;
    if (c.gameObject()->layer() != layers::kPeople) return false;
    const Vector3 e = c.bounds().extents;
    return e.x <= kPersonHalfWidth && e.z <= kPersonHalfWidth;
}
}  // namespace

AutoDriver::AutoDriver(VehicleController& vehicle) : vehicle_(&vehicle) {}

void AutoDriver::StartAfresh() {
    mode_ = Mode::Driving;
    tries_ = 0;
    offset_ = 0;
    passes_ = blockerCount_ = 0;
    pushUntil_ = -1;
    progress_.Reset();
    stallFor_ = 0;
    if (VehicleController* v = vehicle_.get()) stallFrom_ = v->transform()->position();
}

void AutoDriver::Follow(const std::vector<Vector3>& corners) {
    VehicleController* v = vehicle_.get();
    if (!v) return;
    const bool hadRoute = !track_.empty();
    const Vector3 oldEnd = track_.End();
    if (!body_) body_.reset(v->GetComponent<Rigidbody>());
    RouteTrack::Swing swing;
    if (const Rigidbody* rb = body_.get()) {
        const Chassis c = Measure(*v, *rb);
        swing = [this, c](float turn) { return CornerSwing(turn, c); };
    }
    RouteTrack::SetResult set = track_.Set(corners, v->transform()->position(), swing);
    if (!set.newRoute) return;
    if (set.invalid > 0)
        Debug::LogError(fmt::format("AutoDriver of \"{}\": {} route corner(s) not finite; left out", v->name(),
                                    set.invalid));
    if (track_.empty()) {
        mode_ = Mode::Idle;
        return;
    }
    const bool sameEnd = hadRoute && GroundDistance(oldEnd, track_.End()) <= arriveRadius;
    if (!sameEnd || mode_ == Mode::Idle) StartAfresh();
}

void AutoDriver::Stop() {
    track_.Clear();
    mode_ = Mode::Idle;
    offset_ = 0;
    if (vehicle_.get()) PadAxes::Drive(0, 0, 1);
}

float AutoDriver::DistanceToEnd() const {
    const VehicleController* v = vehicle_.get();
    if (!v || track_.empty()) return -1.0f;
    return GroundDistance(v->transform()->position(), track_.End());
}

AutoDriver::Chassis AutoDriver::Measure(const VehicleController& v, const Rigidbody& rb) const {
    Chassis c;
    const auto& w = v.wheelPositions;
    const float front = Finite((w[0].z + w[1].z) * 0.5f, 1.3f);
    const float rear = Finite((w[2].z + w[3].z) * 0.5f, -1.3f);
    c.wheelbase = std::max(front - rear, 0.5f);
    c.rearAxle = rear;
    c.maxSteer = std::clamp(Finite(v.maxSteerAngle, 30.0f), 1.0f, 60.0f);
    c.minRadius = c.wheelbase / std::tan(c.maxSteer * Mathf::Deg2Rad);
    const PhysicsWorld* world = PhysicsWorld::Current();
    const float g = world ? world->gravity().magnitude() : 9.81f;
    const float grip = std::max(Finite(v.frictionSlip, 1.0f), 0.05f);
    const float mass = std::max(rb.mass(), 0.001f);
    // Each wheel brakes with at most its share of the weight times the grip.
    const float brakes = std::min(4.0f * std::max(Finite(v.maxBrakeForce, 0.0f), 0.0f), mass * g * grip);
    c.braking = std::max(brakes / mass, 0.5f);
    c.lateral = std::max(Finite(cornerGrip, 0.35f), 0.05f) * g * grip;
    c.topSpeed = std::max(Finite(v.topSpeed, 30.0f), 5.0f) / kKmh;
    float half = 0;
    for (const Vector3& p : w) half = std::max(half, std::fabs(Finite(p.x, 0.0f)));
    c.halfWidth = half;
    // The body reaches past the axles by about a wheel and a bumper.
    const float overhang = std::max(Finite(v.wheelRadius, 0.4f), 0.0f) + 0.6f;
    c.nose = front + overhang;
    c.tail = rear - overhang;
    return c;
}

AutoDriver::Pose AutoDriver::PoseOf(const VehicleController& v, const Chassis& c) const {
    Pose p;
    const Transform* t = v.transform();
    p.position = t->position();
    p.forward = Flat(t->forward()).normalized();
    if (p.forward.sqrMagnitude() == 0) p.forward = Vector3::forward();  // standing on its nose
    p.right = Vector3(p.forward.z, 0, -p.forward.x);
    p.rearAxle = p.position + p.forward * c.rearAxle;
    p.speed = v.ForwardSpeed() / kKmh;
    return p;
}

void AutoDriver::Tick(float dt) {
    VehicleController* v = vehicle_.get();
    if (!v || !std::isfinite(dt) || dt <= 0) return;
    if (!body_) body_.reset(v->GetComponent<Rigidbody>());
    Rigidbody* rb = body_.get();
    if (!rb) return;
    frozen_ = rb->isKinematic();
    heldByTraffic_ = false;
    passedWalkerFor_ = std::max(0.0f, passedWalkerFor_ - dt);
    if (frozen_ || mode_ == Mode::Idle || mode_ == Mode::Stuck || track_.empty()) {
        PadAxes::Drive(0, 0, 1);
        stallFor_ = 0;
        stallFrom_ = v->transform()->position();
        return;
    }
    const Chassis c = Measure(*v, *rb);
    const Pose pose = PoseOf(*v, c);
    track_.Advance(pose.position);
    if (HoldAtEnd(*v, pose)) return;
    progress_.Update(track_.Remaining() + GroundDistance(track_.PointAt(track_.Travelled()), pose.position), dt);
    if (progress_.sinceProgress() >= giveUpTime) return GiveUp(*v, "no closer for too long");
    if (mode_ == Mode::BackingUp) return BackUp(*v, pose, c, dt);
    Drive(*v, pose, c, dt);
}

bool AutoDriver::HoldAtEnd(VehicleController& v, const Pose& pose) {
    const float distance = GroundDistance(pose.position, track_.End());
    if (mode_ == Mode::Arrived) {
        if (distance <= arriveRadius + kArriveSlack) {
            PadAxes::Drive(0, 0, 1);
            return true;
        }
        StartAfresh();
        return false;
    }
    if (distance > arriveRadius || track_.Remaining() > arriveRadius) return false;
    PadAxes::Drive(0, 0, 1);
    if (std::fabs(pose.speed) < kStanding) {
        mode_ = Mode::Arrived;
        offset_ = 0;
        Debug::Log(fmt::format("AutoDriver of \"{}\": arrived, {:.1f} m from the end", v.name(), distance));
    }
    return true;
}

float AutoDriver::Steer(const Pose& pose, const Chassis& c, Vector3 aim) const {
    const Vector3 to = Flat(aim - pose.rearAxle);
    const float x = Vector3::Dot(to, pose.right);
    const float z = Vector3::Dot(to, pose.forward);
    // Behind: the tightest turn toward it.
    if (z <= 0) return Sign(x);
    // Pure pursuit: the arc from the rear axle through the aim point.
    const float curvature = 2.0f * x / std::max(x * x + z * z, 1.0f);
    const float angle = std::atan(curvature * c.wheelbase) * Mathf::Rad2Deg;
    return std::clamp(angle / c.maxSteer, -1.0f, 1.0f);
}

float AutoDriver::CornerRadius(float turnDegrees, const Chassis& c) const {
    // The arc that cuts the corner where the look-ahead starts turning for it.
    const float half = std::clamp(turnDegrees, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    return std::max(std::max(Finite(lookAhead, 5.0f), 0.5f) / std::tan(half), c.minRadius);
}

float AutoDriver::CornerSpeed(float turnDegrees, const Chassis& c) const {
    return std::sqrt(c.lateral * CornerRadius(turnDegrees, c));
}

float AutoDriver::CornerSwing(float turnDegrees, const Chassis& c) const {
    if (!(turnDegrees >= kStraight)) return 0.0f;
    // An arc of that radius touching both legs passes this far inside the corner.
    const float inner = std::clamp(180.0f - turnDegrees, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    const float cut = CornerRadius(turnDegrees, c) * (1.0f / std::sin(inner) - 1.0f);
    const float most = std::max(Finite(maxCornerSwing, 6.0f), 0.0f);
    return std::min(cut + c.halfWidth + std::max(Finite(cornerMargin, 0.5f), 0.0f), most);
}

float AutoDriver::TargetSpeed(const Pose& pose, const Chassis& c, float ahead, float steer) const {
    const float braking = std::max(Finite(brakeShare, 0.5f), 0.05f) * c.braking;
    float limit = std::min(std::max(Finite(cruiseSpeed, 60.0f), 1.0f) / kKmh, 0.9f * c.topSpeed);
    const float travelled = track_.Travelled();
    const float range = pose.speed * pose.speed / (2.0f * braking) + ahead + 10.0f;
    track_.ForCornersAhead(range, [&](float arc, float turn) {
        if (turn < kStraight) return;
        const float corner = CornerSpeed(turn, c);
        const float distance = std::max(0.0f, arc - travelled - ahead * 0.5f);
        limit = std::min(limit, std::sqrt(corner * corner + 2.0f * braking * distance));
    });
    const float toStop = std::max(0.0f, track_.Remaining() - kStopShort);
    limit = std::min(limit, std::sqrt(2.0f * braking * toStop));
    // The turn the wheels are in now.
    const float curvature = std::tan(std::fabs(steer) * c.maxSteer * Mathf::Deg2Rad) / c.wheelbase;
    if (curvature > 1e-4f) limit = std::min(limit, std::sqrt(c.lateral / curvature));
    return std::max(limit, kCrawl);
}

Vector3 AutoDriver::DetourOffset(float aimArc) const {
    if (offset_ <= 0) return Vector3{};
    const float left = track_.Remaining() - detourUntil_;
    if (left <= 0) return Vector3{};
    // Eased out over the last metres, and never off the end.
    const float fade = std::clamp(left / 5.0f, 0.0f, 1.0f) * std::clamp((track_.Length() - aimArc) / 5.0f, 0.0f, 1.0f);
    const Vector3 d = track_.DirectionAt(aimArc);
    return Vector3(d.z, 0, -d.x) * (side_ * offset_ * fade);
}

void AutoDriver::Drive(VehicleController& v, const Pose& pose, const Chassis& c, float dt) {
    const Vector3 end = track_.End();
    const Vector3 toEnd = Flat(end - pose.position);
    if (track_.Remaining() <= arriveRadius && Vector3::Dot(toEnd, pose.forward) < 0 &&
        toEnd.magnitude() <= kBackOntoRange)
        return BackOntoEnd(v, pose, c);
    const float ahead = std::clamp(lookAhead + lookAheadTime * std::fabs(pose.speed), lookAhead,
                                   std::max(maxLookAhead, lookAhead));
    const float aimArc = track_.Travelled() + ahead;
    const Vector3 aim = track_.PointAt(aimArc) + DetourOffset(aimArc);
    const float steer = Steer(pose, c, aim);
    float target = TargetSpeed(pose, c, ahead, steer);
    const float braking = std::max(Finite(brakeShare, 0.5f), 0.05f) * c.braking;
    target = std::min(target, AmongTrafficSpeed(pose, braking));
    if (pushUntil_ >= 0 && track_.Remaining() < pushUntil_) pushUntil_ = -1;
    const bool watch = pushUntil_ < 0;
    const float range = std::min(pose.speed * pose.speed / (2.0f * braking) + std::max(Finite(trafficGap, 4.0f), 0.0f) +
                                     kTrafficLookBeyond,
                                 std::max(Finite(trafficLook, 160.0f), 1.0f));
    // Passing, the sweep is kept to the vehicle's own width: the margin is in the pass's offset.
    const Traffic traffic = !watch ? Traffic{} :
        LookForTraffic(pose, pose.forward, c.nose, range, c.halfWidth + (Passing() ? 0.1f : kTrafficSweepMargin),
                       /*walkers=*/true);
    const float forTraffic = TrafficSpeed(traffic, braking);
    heldByTraffic_ = forTraffic < target;
    target = std::min(target, forTraffic);
    const float error = target - pose.speed;
    float throttle = 0, brake = 0;
    if (error > 0)
        throttle = std::clamp(kThrottleBase + error * kThrottleGain, 0.0f, 1.0f);
    else if (error < -kCoastBand)
        brake = std::clamp(-error * kBrakeGain, 0.05f, 1.0f);
    if (target <= 0) brake = 1;  // hold it behind the car
    PadAxes::Drive(throttle, steer, brake);
    lastSteer_ = steer;
    if (watch) WatchTraffic(v, pose, c, traffic, dt);
    if (mode_ == Mode::Driving) WatchStall(v, pose, c, throttle, dt);
}

AutoDriver::Traffic AutoDriver::LookForTraffic(const Pose& pose, Vector3 direction, float from, float range,
                                               float radius, bool walkers) const {
    Traffic t;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return t;
    QueryFilter filter;
    // People in the way are waited for and gone round like cars; only cars set the pace around.
    filter.layerMask = layers::Mask(layers::kTraffic) | layers::Mask(layers::kPeople);
    filter.triggers = walkers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    filter.accept = walkers ? &InTheWay : nullptr;
    filter.ignoreBody = body_.get();
    // From a little behind the front, so a car already touching it is still met, but one
    // standing beside the vehicle's flank (it never blocks the way on) is not.
    const float reach = std::fabs(from);
    const float start = std::max(0.0f, reach - radius - kSweepBehindFront);
    const Vector3 origin = pose.position + Vector3(0, kTrafficHeight, 0) + direction * start;
    RaycastHit hit;
    if (!world->queries().SphereCast(origin, radius, direction, reach - start + range, hit, filter) || !hit.collider)
        return t;
    float skipped = 0;
    if (walkers && hit.collider == passedWalker_ && passedWalkerFor_ > 0) {
        // The walker it went round once (which may walk on in its way) is driven past:
        // what stands beyond it still counts.
        skipped = hit.distance + 2 * std::max(hit.collider->bounds().extents.magnitude(), radius);
        if (!world->queries().SphereCast(origin + direction * skipped, radius, direction,
                                         reach - start + range - skipped, hit, filter) ||
            !hit.collider || hit.collider == passedWalker_)
            return t;
    }
    t.seen = true;
    t.gap = std::max(0.0f, start + skipped + hit.distance + radius - reach);
    const Bounds b = hit.collider->bounds();
    t.at = b.center;
    t.extents = b.extents;
    t.who = hit.collider;
    t.oncoming = Vector3::Dot(Flat(hit.collider->transform()->forward()), direction) < -kOncoming;
    return t;
}

float AutoDriver::TrafficSpeed(const Traffic& t, float braking) const {
    if (!t.seen) return 1e9f;
    const float keep = Passing() ? kPassGap : std::max(Finite(trafficGap, 4.0f), 0.0f);
    return std::sqrt(2.0f * braking * std::max(0.0f, t.gap - keep));
}

bool AutoDriver::TrafficAround(const Pose& pose, float radius) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return false;
    QueryFilter filter;
    filter.layerMask = layers::Mask(layers::kTraffic);
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = body_.get();
    return !world->queries().OverlapSphere(pose.position, radius, filter).empty();
}

// Among traffic it keeps to a speed it can stop from for a car that turns out of a side
// road (the watch ahead only sees a car once it is in the way), and it is down to that
// speed by the time the nearest car is trafficNear away.
float AutoDriver::AmongTrafficSpeed(const Pose& pose, float braking) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return 1e9f;
    const float cruise = std::max(Finite(trafficCruise, 50.0f), 1.0f) / kKmh;
    const float near = std::max(Finite(trafficNear, 35.0f), 0.0f);
    const float reach = near + std::max(0.0f, pose.speed * pose.speed - cruise * cruise) / (2.0f * braking);
    QueryFilter filter;
    filter.layerMask = layers::Mask(layers::kTraffic);
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = body_.get();
    float nearest = 1e9f;
    for (const Collider* car : world->queries().OverlapSphere(pose.position, reach, filter))
        nearest = std::min(nearest, GroundDistance(car->bounds().center, pose.position));
    if (nearest > reach) return 1e9f;
    return std::sqrt(cruise * cruise + 2.0f * braking * std::max(0.0f, nearest - near));
}

bool AutoDriver::Passing() const { return offset_ > 0 && track_.Remaining() > detourUntil_; }

void AutoDriver::WatchTraffic(VehicleController& v, const Pose& pose, const Chassis& c, const Traffic& t, float dt) {
    const float keep = Passing() ? kPassGap : std::max(Finite(trafficGap, 4.0f), 0.0f);
    if (!t.seen) {
        blockedFor_ = 0;
        if (!Passing()) passes_ = blockerCount_ = 0;
        return;
    }
    if (std::fabs(pose.speed) >= kStanding || t.gap > keep + kTrafficHeld) {
        blockedFor_ = 0;
        return;
    }
    // Standing for traffic is no stall.
    stallFor_ = 0;
    stallFrom_ = pose.position;
    blockedFor_ += dt;
    if (blockedFor_ >= std::max(Finite(trafficWait, 1.5f), 0.0f)) GoRound(v, pose, c, t);
}

void AutoDriver::GoRound(VehicleController& v, const Pose& pose, const Chassis& c, const Traffic& t) {
    blockedFor_ = 0;
    // This frame's sweep found it: it is still there to be asked.
    if (const auto* who = static_cast<const Collider*>(t.who); who && who->isTrigger()) {
        passedWalker_ = who;
        passedWalkerFor_ = kPassedWalkerSeconds;
    }
    if (passes_ >= std::max(maxPasses, 0)) {
        // Boxed in by cars that stay put while it is near: it drives on through them,
        // the wrecks clear, and it watches the traffic again a stretch further on.
        StartPushing(v, fmt::format("no way round the traffic after {} passes", passes_).c_str());
        return;
    }
    if (passes_ > 0 && progress_.sinceProgress() >= kPassingTimeShare * giveUpTime) {
        // Passes that took half the time it has before giving up got it nowhere: no more of them.
        StartPushing(v, fmt::format("no nearer for {:.0f} s of passes", progress_.sinceProgress()).c_str());
        return;
    }
    // Where the car stands across the route (right positive), and its box's reach across it and along it.
    const Vector3 d = track_.DirectionAt(track_.Travelled());
    const Vector3 across(d.z, 0, -d.x);
    const float along = Vector3::Dot(Flat(t.at - pose.position), d);
    const float x = Vector3::Dot(Flat(t.at - track_.PointAt(track_.Travelled() + along)), across);
    const float halfWidth = std::fabs(t.extents.x * across.x) + std::fabs(t.extents.z * across.z);
    const float halfLength = std::fabs(t.extents.x * d.x) + std::fabs(t.extents.z * d.z);
    const bool again = blockerCount_ > 0 && blockers_[(blockerCount_ - 1) % kBlockers].who == t.who;
    const float arc = track_.Travelled() + along;
    blockers_[blockerCount_ % kBlockers] = {t.who, x, halfWidth, arc, halfLength};
    ++blockerCount_;
    // The side that clears every car met on this stretch by less, away from this one on a tie;
    // the same car in the way again, the other side from last time.
    const float clear = c.halfWidth + std::max(Finite(trafficMargin, 1.0f), 0.0f);
    const float right = OffsetPast(1.0f, clear), left = OffsetPast(-1.0f, clear);
    float side = right < left || (right == left && x <= 0) ? 1.0f : -1.0f;
    // A car coming the other way is passed keeping right, as on the road: that is the
    // side its own lane leaves free, where the cars behind it do not stand.
    if (t.oncoming) side = 1.0f;
    if (again) side = -side_;
    const float most = std::max(Finite(maxPassOffset, 6.0f), 1.0f);
    if ((side > 0 ? right : left) > most && (side > 0 ? left : right) <= most) side = -side;
    const float length = std::max(0.0f, along) + halfLength + (c.nose - c.tail) + kPassBeyond;
    // A wall or a building on that side (a route along the kerb): the other side, if it is clear.
    if (WalledIn(pose, c, d, side, std::min(side > 0 ? right : left, most), length) &&
        !WalledIn(pose, c, d, -side, std::min(side > 0 ? left : right, most), length))
        side = -side;
    ++passes_;
    const float offset = std::min(side > 0 ? right : left, most);
    // This frame's sweep found it: it is still there to be named.
    const GameObject* who = t.who ? static_cast<const Collider*>(t.who)->gameObject() : nullptr;
    Debug::Log(fmt::format("AutoDriver of \"{}\": traffic standing {:.1f} m ahead, {:.1f} m across ({}); "
                           "going round it on the {}, {:.1f} m aside (pass {})",
                           v.name(), t.gap, x, who ? who->name() : "?", side > 0 ? "right" : "left", offset, passes_));
    BackUpAside(v, pose, side, offset, length, /*isTry=*/false);
    // Back behind the last of the cars met here, with room to swing over to that side on its tightest turn.
    const float now = Vector3::Dot(Flat(pose.position - track_.PointAt(track_.Travelled())), across);
    float tail = arc - halfLength;
    for (int i = 0; i < std::min(blockerCount_, kBlockers); ++i)
        tail = std::min(tail, blockers_[i].arc - blockers_[i].halfLength);
    const float room = 2.0f * std::sqrt(std::fabs(side * offset - now) * c.minRadius) +
                       0.5f * std::max(Finite(lookAhead, 5.0f), 0.0f);
    backFor_ = std::clamp(track_.Travelled() + c.nose - tail + room, kPassBackUp, kMaxPassBackUp);
    // Straight back: swinging the nose aside sweeps it into the car's corner and overshoots the pass.
    backSteer_ = 0;
}

bool AutoDriver::WalledIn(const Pose& pose, const Chassis& c, Vector3 along, float side, float offset,
                          float length) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return false;
    QueryFilter filter;
    filter.layerMask = layers::Mask(layers::kDefault);
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = body_.get();
    const Vector3 across = Vector3(along.z, 0, -along.x) * side;
    // Clear of the ground under it and of kerbs: what stops a pass stands taller than that.
    const float radius = c.halfWidth + kWallMargin;
    const Vector3 from = pose.position + Vector3(0, radius + kKerbHeight, 0);
    RaycastHit hit;
    // Over to the pass's line, then along it past the car.
    if (world->queries().SphereCast(from, radius, across, offset, hit, filter)) return true;
    return world->queries().SphereCast(from + across * offset, radius, along, length, hit, filter);
}

float AutoDriver::OffsetPast(float side, float clear) const {
    // Pushed past each car it would touch, until it touches none (or has been pushed past them all).
    float offset = kMinPassOffset;
    const int known = std::min(blockerCount_, kBlockers);
    for (int round = 0; round <= known; ++round) {
        bool moved = false;
        for (int i = 0; i < known; ++i) {
            const Blocker& b = blockers_[i];
            const float at = side * offset;
            if (at + clear <= b.x - b.halfWidth || at - clear >= b.x + b.halfWidth) continue;
            offset = side > 0 ? b.x + b.halfWidth + clear : -(b.x - b.halfWidth - clear);
            moved = true;
        }
        if (!moved) break;
    }
    return offset;
}

void AutoDriver::BackOntoEnd(VehicleController& v, const Pose& pose, const Chassis& c) {
    // Backing, the wheels turned toward a point behind to one side swing the tail to it.
    const Vector3 to = Flat(track_.End() - pose.position);
    const float x = Vector3::Dot(to, pose.right);
    const float z = Vector3::Dot(to, pose.forward);
    const float curvature = 2.0f * x / std::max(x * x + z * z, 1.0f);
    const float steer = std::clamp(std::atan(curvature * c.wheelbase) * Mathf::Rad2Deg / c.maxSteer, -1.0f, 1.0f);
    const float braking = std::max(Finite(brakeShare, 0.5f), 0.05f) * c.braking;
    const float target = std::min(kBackOntoSpeed, std::sqrt(2.0f * braking * std::max(0.0f, to.magnitude() - kStopShort)));
    const float error = target + pose.speed;  // > 0: slower backwards than wanted
    if (error > 0)
        PadAxes::Drive(-std::clamp(kThrottleBase + error * kThrottleGain, 0.0f, 1.0f), steer, 0);
    else
        PadAxes::Drive(0, steer, std::clamp(-error * kBrakeGain, 0.05f, 1.0f));
    stallFor_ = 0;
    stallFrom_ = pose.position;
}

void AutoDriver::WatchStall(VehicleController& v, const Pose& pose, const Chassis& c, float throttle, float dt) {
    if (throttle < kPushing || GroundDistance(pose.position, stallFrom_) > kStallDistance) {
        stallFrom_ = pose.position;
        stallFor_ = 0;
        return;
    }
    stallFor_ += dt;
    if (stallFor_ < stallTime) return;
    // Shoving through traffic, a car against the front is no obstacle to back off from:
    // it takes the blows, burns and is cleared away, so the driver keeps pressing on it.
    if (pushUntil_ >= 0 && PressingOnTraffic(pose, c)) {
        stallFor_ = 0;
        stallFrom_ = pose.position;
        return;
    }
    StartBackingUp(v, pose);
}

bool AutoDriver::PressingOnTraffic(const Pose& pose, const Chassis& c) const {
    const Traffic t = LookForTraffic(pose, pose.forward, c.nose, kPressReach, c.halfWidth + kTrafficSweepMargin);
    return t.seen && t.gap <= kPressReach;
}

void AutoDriver::StartPushing(VehicleController& v, const char* why) {
    // Its tries start over: the cars it shoves are no obstacle that backing up could get round.
    pushUntil_ = track_.Remaining() - std::max(Finite(pushLength, 30.0f), 0.0f);
    tries_ = 0;
    passes_ = blockerCount_ = 0;
    // The shove has the whole of giveUpTime to get it on.
    progress_.Reset();
    Debug::Log(fmt::format("AutoDriver of \"{}\": {}; pushing on through it", v.name(), why));
}

void AutoDriver::StartBackingUp(VehicleController& v, const Pose& pose) {
    const float togo = track_.Remaining();
    // First aside the way it was turning, then to the other side, farther each pair of tries.
    const int next = tries_ > 0 && togo < triedAt_ - kTryProgress ? 1 : tries_ + 1;
    const float side = next == 1 ? (lastSteer_ < -0.1f ? -1.0f : 1.0f) : -side_;
    BackUpAside(v, pose, side, std::max(Finite(detourStep, 3.0f), 0.0f) * static_cast<float>((next + 1) / 2),
                std::max(Finite(detourLength, 20.0f), 0.0f));
    if (mode_ != Mode::BackingUp) return;
    Debug::Log(fmt::format("AutoDriver of \"{}\": blocked {:.0f} m from the end; backing up (try {} of {})", v.name(),
                           togo, tries_, maxTries));
}

void AutoDriver::BackUpAside(VehicleController& v, const Pose& pose, float side, float offset, float length,
                             bool isTry) {
    const float togo = track_.Remaining();
    if (isTry) {
        if (tries_ > 0 && togo < triedAt_ - kTryProgress) tries_ = 0;
        // Pinned among cars that stay put while it is near: as a player would, it rams its way out
        // (again, if the last shove ended with it still among them).
        if (tries_ >= maxTries && TrafficAround(pose, kPinnedRadius)) StartPushing(v, "pinned by traffic");
        if (tries_ >= maxTries) return GiveUp(v, "backing up got it no closer");
        ++tries_;
        triedAt_ = togo;
    }
    side_ = side;
    offset_ = offset;
    detourUntil_ = togo - length;
    mode_ = Mode::BackingUp;
    backedFor_ = 0;
    backedFrom_ = pose.position;
    backFor_ = kBackUpDistance;
    backSteer_ = 1;
}

void AutoDriver::BackUp(VehicleController& v, const Pose& pose, const Chassis& c, float dt) {
    // The wheels turned away from the side it will try swing the nose toward it.
    backedFor_ += dt;
    const Traffic behind =
        LookForTraffic(pose, -pose.forward, c.tail, kBackClear + 1.0f, c.halfWidth + kTrafficSweepMargin);
    const bool blocked = behind.seen && behind.gap <= kBackClear;
    const float time = std::max(Finite(backUpTime, 1.5f), backFor_ / kBackUpPace);
    if (!blocked && backedFor_ < time && GroundDistance(pose.position, backedFrom_) < backFor_) {
        // A long back-up at a walking pace, where it can stop for what is behind.
        const float throttle = backSteer_ > 0 || pose.speed > -kBackUpPace ? kBackUpThrottle : 0.0f;
        PadAxes::Drive(-throttle, -side_ * backSteer_, 0);
        return;
    }
    PadAxes::Drive(0, 0, 1);
    mode_ = Mode::Driving;
    stallFor_ = 0;
    stallFrom_ = pose.position;
}

void AutoDriver::GiveUp(VehicleController& v, const char* why) {
    mode_ = Mode::Stuck;
    offset_ = 0;
    PadAxes::Drive(0, 0, 1);
    const Vector3 at = v.transform()->position();
    Debug::LogWarning(fmt::format("AutoDriver of \"{}\": stuck {:.0f} m from the end at ({:.0f}, {:.0f}) ({})",
                                  v.name(), track_.Remaining(), at.x, at.z, why));
}

}  // namespace fh::app
