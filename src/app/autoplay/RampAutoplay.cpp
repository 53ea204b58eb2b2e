/*
 * Plays a ramp course frame by frame as a small state machine. Tick opens an attempt when the
 * scene activation changes, then either answers a result window, restarts a stuck run through the
 * pause window, or drives toward the next aim point. Result windows are pressed only after a
 * reading pause, and a successful press sets pressed_, which idles the player until the next
 * activation begins a new attempt. Pass and crash tallies outlive the attempt, since they decide
 * between another course, another try and going home.
 */
#include "app/autoplay/RampAutoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay/PadAxes.h"
#include "content/ramp/RampPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/VehicleController.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/UI.h"
#include "ramp/RampCourseLine.h"
#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"

namespace fh::app {

namespace {

// A player reads the window before pressing on.
constexpr double kReadingTime = 1.0;
// An aim point counts as passed this far short of it, along the way to it.
constexpr float kPassSlack = 3.0f;
// Degrees off the aim at which the steering reaches full lock; smaller angles steer in proportion.
constexpr float kFullLockDegrees = 25.0f;
// km/h: the throttle eases off over this much below the speed to hold, and the
// brake comes on this much above it.
constexpr float kThrottleBand = 8.0f;
constexpr float kBrakeOver = 10.0f;

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

bool AdOnScreen(Engine& engine) {
    const AdNetwork* ads = engine.GetService<AdNetwork>();
    return ads && ads->FullScreenAd().has_value();
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Null as soon as one link is absent: the stats, their level object or a line among its children.
// Drive then brakes instead of steering.
const RampCourseLine* LineOf(const RampModeGameManager& ramp) {
    const RampLevelStats* stats = ramp.CurrentStats();
    const GameObject* course = stats ? stats->LevelObject.get() : nullptr;
    return course ? course->GetComponentInChildren<RampCourseLine>() : nullptr;
}

}  // namespace

// Works in the ground plane, so slopes and the truck's height don't affect the steering. The angle
// is signed by the truck's right side: facing +z, right is +x, and an aim 10 degrees to the right
// with full lock at 25 gives 0.4. An aim straight behind is clamped to full lock. With no usable
// direction, such as an aim right at the truck, it returns 0.
float RampAutoplay::SteerToward(Vector3 position, Vector3 forward, Vector3 aim, float fullLockDegrees) {
    const Vector3 to = Flat(aim - position), ahead = Flat(forward);
    if (to.magnitude() < 1e-3f || ahead.magnitude() < 1e-3f) return 0;
    const Vector3 f = ahead.normalized(), d = to.normalized();
    const Vector3 right{f.z, 0, -f.x};
    const float degrees = std::atan2(Vector3::Dot(d, right), Vector3::Dot(d, f)) * Mathf::Rad2Deg;
    return std::clamp(degrees / fullLockDegrees, -1.0f, 1.0f);
}

void RampAutoplay::Say(const std::string& text) const { Trace::Emit("autoplay", text); }

void RampAutoplay::Tick(Engine& engine) {
    RampModeGameManager* ramp = RampModeGameManager::Instance();
    if (!ramp) {
        // Out of the ramps: the pad is let go, so nothing after it reads a stale axis.
        if (driving_) PadAxes::Release();
        driving_ = false;
        attemptOf_ = 0;
        return;
    }
    // The course is launched at the controller's start, the frame after the scene came up.
    if (engine.sceneActivations() != attemptOf_) {
        // attemptOf_ stays unchanged here, so the start is tried again each frame until the stats
        // exist.
        if (!ramp->CurrentStats()) return;
        StartAttempt(engine, *ramp);
    }
    if (pressed_) return;  // the loader is on its way
    const double unscaledNow = engine.time().unscaledTime;
    if (AdOnScreen(engine)) {
        // An ad covers the window, so the reading time starts afresh once it is gone.
        windowSeenAt_ = -1;
        return;
    }
    if (Shown(ramp->LevelCompleteWindow) || Shown(ramp->LevelFailedWindow)) {
        Answer(*ramp, unscaledNow);
        return;
    }
    // Measured in scaled game time, and not once a result is recorded. stuckReported_ keeps a long
    // attempt from being counted twice; StartAttempt clears it.
    if (!stuckReported_ && !ended_ && engine.time().time - startedAt_ > courseLimit) {
        stuckReported_ = true;
        ++stuck_;
        Say(fmt::format("ramp level {} stuck after {:.0f} s", course_, courseLimit));
        // Over again: through the pause window, as a player would.
        UI::Press(content::kRampPausePath);
        return;
    }
    // Second half of the stuck restart: the pause button was pressed on an earlier frame, and
    // restart is pressed once its window shows. A failed press leaves pressed_ false, so the next
    // frame tries again.
    if (stuckReported_ && Shown(ramp->PauseWindow)) {
        pressed_ = UI::Press(content::kRampPauseRestartPath);
        return;
    }
    Drive(*ramp);
}

void RampAutoplay::StartAttempt(Engine& engine, RampModeGameManager& ramp) {
    attemptOf_ = engine.sceneActivations();
    course_ = ramp.CurrentLevel;
    startedAt_ = engine.time().time;
    aim_ = 0;
    ended_ = stuckReported_ = pressed_ = false;
    windowSeenAt_ = -1;
    truck_ = ramp.TruckPlayer;
    Say(fmt::format("ramp level {} started", course_));
}

// Moves aim_ past each point already reached, several in one call if need be, and never back
// within an attempt. Returns null when the points run out or one is gone, and `speed` is then left
// untouched.
GameObject* RampAutoplay::Aim(const RampCourseLine& line, Vector3 position, float& speed) {
    // Points and speeds are read in pairs, so the shorter list sets the end.
    const std::size_t n = std::min(line.AimPoints.size(), line.Speeds.size());
    while (aim_ < n) {
        const GameObject* aim = line.AimPoints[aim_].get();
        const GameObject* before = aim_ > 0 ? line.AimPoints[aim_ - 1].get() : nullptr;
        if (!aim) return nullptr;
        const Vector3 at = aim->transform()->position();
        const Vector3 from = before ? before->transform()->position() : position;
        const Vector3 way = Flat(at - from);
        const Vector3 left = Flat(at - position);
        // Passing is judged along the way from the previous point, not by distance, so a truck
        // that runs wide still moves on: with 2.5 m left along that way it has passed, however far
        // off to the side. The first point has no predecessor, so the way runs from the truck
        // itself and the test becomes plain distance.
        const bool passed = way.magnitude() > 1e-3f ? Vector3::Dot(left, way.normalized()) < kPassSlack
                                                    : left.magnitude() < kPassSlack;
        if (!passed) break;
        ++aim_;
    }
    if (aim_ >= n) return nullptr;
    speed = line.Speeds[aim_];
    return line.AimPoints[aim_].get();
}

void RampAutoplay::Drive(RampModeGameManager& ramp) {
    GameObject* truck = truck_.get();
    const RampCourseLine* line = LineOf(ramp);
    VehicleController* vehicle = truck ? truck->GetComponent<VehicleController>() : nullptr;
    driving_ = true;
    // Past the finish (or with nothing to follow) it stands on the brake.
    if (!vehicle || !line || ramp.Won) {
        PadAxes::Drive(0, 0, 1);
        return;
    }
    const Vector3 position = truck->transform()->position();
    float speed = 0;
    GameObject* aim = Aim(*line, position, speed);
    if (!aim) {
        PadAxes::Drive(0, 0, 1);
        return;
    }
    const float steer = SteerToward(position, truck->transform()->forward(), aim->transform()->position(), kFullLockDegrees);
    const float now = vehicle->ForwardSpeed();
    // Throttle and brake never overlap. Holding 60, the throttle is full at 52 and below, half at
    // 56 and zero at 60; from there to 70 the truck coasts, then the brake builds to half at 74
    // and full at 78.
    const float throttle = std::clamp((speed - now) / kThrottleBand, 0.0f, 1.0f);
    const float brake = now > speed + kBrakeOver ? std::clamp((now - speed - kBrakeOver) / kThrottleBand, 0.0f, 1.0f) : 0;
    PadAxes::Drive(throttle, steer, brake);
}

// Runs on each frame a result window is up, so the result is counted and traced only on the first,
// guarded by ended_. The choice of button below is made anew each time until a press succeeds.
void RampAutoplay::Answer(RampModeGameManager& ramp, double unscaledNow) {
    if (driving_) PadAxes::Release();
    driving_ = false;
    const bool passed = Shown(ramp.LevelCompleteWindow);
    if (!ended_) {
        ended_ = true;
        if (passed) {
            ++passed_;
            ++passesThisVisit_;
            crashesInARow_ = 0;
        } else {
            ++failed_;
            ++crashesInARow_;
        }
        Say(fmt::format("ramp level {} {}", course_, passed ? "passed" : "failed"));
    }
    // A course it keeps crashing on is left for the farm, not tried for ever.
    if (!passed && crashesInARow_ >= kCrashesBeforeHome) {
        // The tallies are cleared only when the press went through; otherwise the next frame would
        // forget why it was going home and choose Restart.
        if (PressAfterReading(content::kRampFailedHomePath,
                              fmt::format("ramp: home after {} crashes on level {}", crashesInARow_, course_),
                              unscaledNow)) {
            crashesInARow_ = 0;
            passesThisVisit_ = 0;
        }
        return;
    }
    if (!passed) {
        PressAfterReading(content::kRampFailedRestartPath, fmt::format("ramp level {} again", course_), unscaledNow);
        return;
    }
    if (passesThisVisit_ >= coursesPerVisit_) {
        if (PressAfterReading(content::kRampCompleteHomePath, "ramp: home to the farm", unscaledNow))
            passesThisVisit_ = 0;
        return;
    }
    PressAfterReading(content::kRampNextPath, "ramp: next course", unscaledNow);
}

// True only on the frame the press succeeds. The first call notes when the window was seen, and
// later calls wait out kReadingTime in unscaled time, which keeps running while the game is slowed
// or stopped.
bool RampAutoplay::PressAfterReading(std::string_view path, const std::string& what, double unscaledNow) {
    if (windowSeenAt_ < 0) windowSeenAt_ = unscaledNow;
    if (unscaledNow - windowSeenAt_ < kReadingTime) return false;
    Say(what);
    pressed_ = UI::Press(path);
    // Cleared even after a failed press, so another try waits a full reading time rather than
    // coming on the next frame.
    windowSeenAt_ = -1;
    return pressed_;
}

}  // namespace fh::app
