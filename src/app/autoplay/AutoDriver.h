#pragma once
#include <vector>

#include "app/autoplay/ProgressWatch.h"
#include "app/autoplay/RouteTrack.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class Rigidbody;
class VehicleController;
}  // namespace fh

namespace fh::app {

// The built-in player's hands on a raycast vehicle: each frame it turns the
// route's corners into the throttle, steering and brake a player would give.
// It steers for a point ahead on the route (farther ahead the faster it goes),
// holds a cruising speed, brakes in time for sharp corners and for the end, and
// stops and waits within arriveRadius of the end. Steering for a point ahead
// cuts corners, and a path on the navigation mesh already hugs their inside, so
// it swings each corner out by what its turn would cut (wider for a vehicle
// that cannot turn tightly) plus half its width and cornerMargin. Pushing
// against something without moving, it backs up, steering the nose aside, and
// tries again a few metres to one side, then the other; when that gets it no
// closer it gives up and reports Stuck (until Stop, or a route to another end).
//
// It watches the traffic ahead (one sphere swept along its heading over the
// traffic cars' and people's layers each frame, from just behind its front, so a car beside
// its flank is not in the way): it slows for a car in its way and stops
// trafficGap short of it, and with any traffic car within trafficNear it keeps
// to trafficCruise, for a car turning out of a side road only comes into the
// sweep when it is in the way. Traffic stops for a player close by, so a car
// that is still standing there after trafficWait is gone round: the driver
// backs up straight behind it and passes on the side that clears, by
// trafficMargin, every car it met on that stretch (a car coming the other way on
// its right, as on the road; the other side if the same car stops it again), at
// most maxPassOffset off the route. Passes are no tries toward giving up; when
// maxPasses in a row get it nowhere (cars boxing it in stay put while it is
// near), or passing has taken half of giveUpTime, it drives on through them for
// pushLength, as a player would, and so it does when its back-ups run out with
// traffic around it. Shoving, it keeps pressing on a car against its front
// until the car is wrecked and cleared, with the whole of giveUpTime for it.
//
// The vehicle needs a Rigidbody on its object. While the body is kinematic (the
// game freezes the vehicle at a target) the driver only holds the brake. It
// drives as a pad would, through the input axes (PadAxes): the vehicle answers
// while the game lets the player steer it (its control set is shown), and one
// driver at a time has the pad.
class AutoDriver {
public:
    enum class Mode { Idle, Driving, BackingUp, Arrived, Stuck };

    explicit AutoDriver(VehicleController& vehicle);

    // ---- tuning
    float cruiseSpeed = 60.0f;    // km/h; kept under 90 % of the vehicle's top speed
    float arriveRadius = 2.5f;    // metres on the ground between the vehicle's origin and the end
    float lookAhead = 5.0f;       // metres ahead on the route steered for at rest
    float lookAheadTime = 0.5f;   // seconds of travel added to it
    float maxLookAhead = 25.0f;   // metres
    float cornerGrip = 0.35f;     // share of the tyre grip a turn may use
    float cornerMargin = 0.5f;    // metres kept beyond half the vehicle's width from a corner's inside
    float maxCornerSwing = 6.0f;  // metres a corner may be swung out at most
    float brakeShare = 0.5f;      // share of the vehicle's braking that speed plans count on
    float stallTime = 2.0f;       // seconds of throttle without moving a metre before backing up
    float backUpTime = 1.5f;      // seconds
    float detourStep = 3.0f;      // metres aside per pair of tries around an obstacle
    float detourLength = 20.0f;   // metres of route driven aside after backing up
    int maxTries = 4;             // back-ups that get it no closer before it gives up
    float giveUpTime = 60.0f;     // seconds without getting closer before it gives up anyway
    float trafficGap = 4.0f;      // metres kept between the nose and a traffic car ahead
    float trafficWait = 1.5f;     // seconds standing behind traffic before going round it
    float trafficLook = 160.0f;   // metres ahead watched for traffic at most: a stop from 100 km/h
    float trafficMargin = 1.0f;   // metres kept beside a traffic car passed
    float maxPassOffset = 4.5f;   // metres aside of the route a pass may take at most
    int maxPasses = 4;            // passes in a row before it pushes on through the traffic
    float trafficNear = 35.0f;    // metres round it within which a traffic car slows it
    float trafficCruise = 50.0f;  // km/h it keeps to at most with traffic that near
    float pushLength = 30.0f;     // metres of route driven through traffic before watching it again

    // The route, replaced as often as it comes (every frame from the route line):
    // the same corners keep the progress, a new end point starts afresh.
    void Follow(const std::vector<Vector3>& corners);
    // Once per frame, with the frame's scaled time.
    void Tick(float dt);
    // Forgets the route and holds the brake.
    void Stop();

    bool Arrived() const { return mode_ == Mode::Arrived; }
    bool Stuck() const { return mode_ == Mode::Stuck; }
    // Frozen by the game (kinematic body) at the last tick.
    bool Frozen() const { return frozen_; }
    // Standing or slowing for a traffic car ahead at the last tick.
    bool HeldByTraffic() const { return heldByTraffic_; }
    Mode mode() const { return mode_; }
    int tries() const { return tries_; }
    // Ground metres from the vehicle to the end of the route; -1 without one.
    float DistanceToEnd() const;

private:
    // What the vehicle's build allows, read each tick (designer fields may change).
    struct Chassis {
        float wheelbase = 2.6f;
        float rearAxle = -1.3f;   // z of the rear axle in the object's space
        float maxSteer = 30.0f;   // degrees
        float minRadius = 4.5f;   // metres of the tightest turn
        float braking = 5.0f;     // m/s^2 at full brake
        float lateral = 3.0f;     // m/s^2 a turn may ask of the tyres
        float topSpeed = 30.0f;   // m/s
        float halfWidth = 0.8f;   // metres from the middle to the outer wheels
        float nose = 2.0f;        // z of the front in the object's space
        float tail = -2.0f;       // z of the back
    };
    // The nearest traffic car a sweep met.
    struct Traffic {
        bool seen = false;
        float gap = 0;  // metres from the vehicle's front (or back) to it
        Vector3 at;       // its middle
        Vector3 extents;  // half the size of its box, on the world's axes
        const void* who = nullptr;  // its collider, to know it again (never followed)
        bool oncoming = false;      // it faces the vehicle's way
    };
    struct Pose {
        Vector3 position, rearAxle, forward, right;  // forward and right flat and unit
        float speed = 0;                             // m/s along forward (negative backing)
    };

    Chassis Measure(const VehicleController& v, const Rigidbody& rb) const;
    Pose PoseOf(const VehicleController& v, const Chassis& c) const;
    bool HoldAtEnd(VehicleController& v, const Pose& pose);
    void Drive(VehicleController& v, const Pose& pose, const Chassis& c, float dt);
    void BackOntoEnd(VehicleController& v, const Pose& pose, const Chassis& c);
    void BackUp(VehicleController& v, const Pose& pose, const Chassis& c, float dt);
    void StartBackingUp(VehicleController& v, const Pose& pose);
    void BackUpAside(VehicleController& v, const Pose& pose, float side, float offset, float length, bool isTry = true);
    // Walkers (all volume) count only where `walkers` says: they are waited for and
    // gone round, never pressed on or backed away from, since nothing of them blocks.
    Traffic LookForTraffic(const Pose& pose, Vector3 direction, float from, float range, float radius,
                           bool walkers = false) const;
    float TrafficSpeed(const Traffic& t, float braking) const;
    void WatchTraffic(VehicleController& v, const Pose& pose, const Chassis& c, const Traffic& t, float dt);
    void GoRound(VehicleController& v, const Pose& pose, const Chassis& c, const Traffic& t);
    bool Passing() const;
    bool TrafficAround(const Pose& pose, float radius) const;
    float AmongTrafficSpeed(const Pose& pose, float braking) const;
    float OffsetPast(float side, float clear) const;
    // Whether a wall or building stands in the way of a pass `offset` to `side` of `along`.
    bool WalledIn(const Pose& pose, const Chassis& c, Vector3 along, float side, float offset, float length) const;
    void GiveUp(VehicleController& v, const char* why);
    void WatchStall(VehicleController& v, const Pose& pose, const Chassis& c, float throttle, float dt);
    bool PressingOnTraffic(const Pose& pose, const Chassis& c) const;
    void StartPushing(VehicleController& v, const char* why);
    Vector3 DetourOffset(float aimArc) const;
    float Steer(const Pose& pose, const Chassis& c, Vector3 aim) const;
    float TargetSpeed(const Pose& pose, const Chassis& c, float ahead, float steer) const;
    float CornerSpeed(float turnDegrees, const Chassis& c) const;
    float CornerRadius(float turnDegrees, const Chassis& c) const;
    float CornerSwing(float turnDegrees, const Chassis& c) const;
    void StartAfresh();

    Ref<VehicleController> vehicle_;
    Ref<Rigidbody> body_;
    RouteTrack track_;
    ProgressWatch progress_{2.0f};
    Mode mode_ = Mode::Idle;
    bool frozen_ = false;
    float lastSteer_ = 0;
    // Stall watch: where the vehicle stood when it last moved, and how long it has pushed since.
    Vector3 stallFrom_;
    float stallFor_ = 0;
    // Getting round an obstacle.
    int tries_ = 0;
    float triedAt_ = 0;       // metres to go at the last back-up
    float side_ = 1;          // +1 right, -1 left
    float offset_ = 0;        // metres aside while remaining > detourUntil_
    float detourUntil_ = 0;
    float backedFor_ = 0;
    Vector3 backedFrom_;
    float backFor_ = 0;       // metres the back-up goes at most
    float backSteer_ = 1;     // share of full lock it backs up with
    // Traffic: standing behind a car, and how the last pass went.
    bool heldByTraffic_ = false;
    // The walker last gone round (compared, never followed) and for how much longer it is let be.
    const void* passedWalker_ = nullptr;
    float passedWalkerFor_ = 0;
    float blockedFor_ = 0;
    int passes_ = 0;          // passes since it last got clear of traffic
    // The cars met on this stretch, across the route: a pass clears them all.
    struct Blocker {
        const void* who = nullptr;
        float x = 0, halfWidth = 0;
        float arc = 0, halfLength = 0;  // where along the route, and its reach along it
    };
    static constexpr int kBlockers = 4;
    Blocker blockers_[kBlockers];
    int blockerCount_ = 0;
    float pushUntil_ = -1;    // metres to go where it watches the traffic again; -1 while it does
};

}  // namespace fh::app
