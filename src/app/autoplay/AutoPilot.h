#pragma once
#include <vector>

#include "app/autoplay/ProgressWatch.h"
#include "app/autoplay/TurnResponse.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class HelicopterController;
class Rigidbody;
}  // namespace fh

namespace fh::app {

// The built-in player's hands on the helicopter: lift, pitch, yaw and roll as a
// pilot would give them. It climbs straight up to cruiseHeight (a short way is
// hopped lower; whatever stands on the straight way there, a city's towers,
// is cleared by a margin), turns toward the
// end of the route and flies there (the route's corners lie on the roads; a
// helicopter flies straight to the last one), slows down over it, descends and
// lands within arriveRadius of it, then winds the engine down.
//
// The flight kit's lift input changes the engine force rather than setting it,
// and its pitch and roll inputs are torques against a levelling one; the pilot
// asks for a tilt (which way and how much to accelerate) and holds it against
// both. How hard it may steer depends on how quickly the machine answers a
// torque, which it learns in flight (TurnResponse): a heavy, sluggish machine
// is flown gently, a light one briskly. It needs a Rigidbody on the
// helicopter's object. While the body is kinematic (frozen by the game) it keeps
// the engine at hover. It flies through the input axes, as AutoDriver drives.
class AutoPilot {
public:
    enum class Mode { Idle, Climbing, Cruising, Descending, Landed, Stuck };

    explicit AutoPilot(HelicopterController& helicopter);

    // ---- tuning
    float cruiseHeight = 30.0f;   // metres above the higher of the take-off point and the target
    float cruiseSpeed = 60.0f;    // km/h
    float maxTilt = 20.0f;        // degrees from upright
    float climbRate = 5.0f;       // m/s
    float descentRate = 3.0f;     // m/s
    float touchdownRate = 0.7f;   // m/s over the last metres
    float arriveRadius = 3.0f;    // metres on the ground between the helicopter and the target
    float stuckTime = 20.0f;      // seconds without getting a metre closer

    // The route; the helicopter flies to its last corner. A new end point makes
    // it take off again; the same end point handed over every frame changes nothing.
    void Follow(const std::vector<Vector3>& corners);
    // Once per frame, with the frame's scaled time.
    void Tick(float dt);
    // Forgets the route and lands where it is.
    void Stop();

    // Landed within arriveRadius of the end of the route.
    bool Arrived() const;
    bool Stuck() const { return mode_ == Mode::Stuck; }
    bool Frozen() const { return frozen_; }
    Mode mode() const { return mode_; }
    // Ground metres from the helicopter to the target; -1 without one.
    float DistanceToEnd() const;

private:
    struct State {
        Vector3 position, velocity;
        Vector3 up;                 // own up axis
        Vector3 forward, right;     // heading, flat and unit
        Vector3 ownForward, ownRight;
        float pitch = 0, bank = 0;  // radians of tilt toward forward and toward right
        float pitchRate = 0, bankRate = 0, yawRate = 0;
        float height = 0;           // metres from the origin down to the ground
        float mass = 1, g = 9.81f;
        float spinDrag = 0;         // the body's angular drag, 1/s
    };
    // Inputs per radian off and per rad/s of turning, for one axis.
    struct AxisGains {
        float stiffness = 0, damping = 0;
        float bandwidth = 1;  // rad/s the axis settles at
    };
    // The torques (N m) the last inputs gave about pitch, bank and yaw, and the turn rates then.
    struct Applied {
        float pitch = 0, bank = 0, yaw = 0;
        float pitchRate = 0, bankRate = 0, yawRate = 0;
        double at = -1;  // fixed time of the last physics step before them; < 0: none to learn from
    };
    struct Command {
        Vector3 accel;        // wanted ground acceleration
        float climb = 0;      // wanted vertical speed
        bool turnToGoal = false;
        bool level = false;   // keep upright (on the ground)
    };

    State Read(const HelicopterController& h, const Rigidbody& rb) const;
    float GroundHeight(const Rigidbody& rb, Vector3 from) const;
    void Choose(const State& s, float dt);
    Command Plan(const State& s) const;
    Vector3 HoldOver(const State& s, Vector3 spot, float speed) const;
    void Fly(HelicopterController& h, const State& s, const Command& c);
    float Lift(const HelicopterController& h, float wantedForce) const;
    void Learn(const State& s, bool airborne);
    void Remember(const HelicopterController& h, const State& s, float pitch, float roll, float yaw);
    AxisGains Gains(const TurnResponse& r, float force, float spring, float drag, float step) const;
    void SetMode(Mode m);
    void TakeOff(Vector3 from, float ground);
    float HighestOnTheWay(Vector3 from, Vector3 to) const;

    Ref<HelicopterController> heli_;
    Ref<Rigidbody> body_;
    ProgressWatch progress_{1.0f};
    TurnResponse pitchTurn_{0}, bankTurn_{0}, yawTurn_{0};
    bool turnsGuessed_ = false;
    Applied applied_;
    AxisGains pitchGains_, bankGains_, yawGains_;
    Mode mode_ = Mode::Idle;
    bool hasRoute_ = false;
    bool frozen_ = false;
    bool pendingTakeOff_ = false;
    Vector3 target_;
    Vector3 holdAt_;            // where it climbs or lands
    float cruiseAltitude_ = 0;  // world y
    float overObstacles_ = 0;   // world y the origin must reach before it sets off
    float clearance_ = -1;      // origin above the ground when standing; < 0 until seen
    float touchingFor_ = 0;
};

}  // namespace fh::app
