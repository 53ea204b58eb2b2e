#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class Engine;
class GameObject;
class RampCourseLine;
class RampModeGameManager;
class VehicleController;
}  // namespace fh

namespace fh::app {

// The built-in player on the stunt ramps: it drives the truck with the real
// vehicle physics along the course's own line (the aim points and speeds the
// course carries), presses Next on the complete window and Restart on the failed
// one (home to the level after kCrashesBeforeHome crashes in a row), and after
// `coursesPerVisit` passes goes home to the level. It traces under
// "autoplay" "ramp level N passed" or "ramp level N failed" (N the course index)
// for each attempt; an attempt neither passed nor failed within courseLimit
// seconds of play is reported stuck once and restarted.
class RampAutoplay {
public:
    // The longest course takes about 35 s at its line's speeds.
    static constexpr double kCourseLimit = 120.0;
    // Crashes in a row on one course before it goes home instead of trying again.
    static constexpr int kCrashesBeforeHome = 3;

    explicit RampAutoplay(int coursesPerVisit = 3) : coursesPerVisit_(coursesPerVisit) {}

    double courseLimit = kCourseLimit;

    // After each frame; does nothing outside the ramp scene.
    void Tick(Engine& engine);
    int stuckCourses() const { return stuck_; }
    int passedCourses() const { return passed_; }
    int failedCourses() const { return failed_; }

    // The steering (-1..1, right positive) that turns a truck at `position` facing
    // `forward` toward `aim`: full lock from `fullLockDegrees` off.
    static float SteerToward(Vector3 position, Vector3 forward, Vector3 aim, float fullLockDegrees);

private:
    void StartAttempt(Engine& engine, RampModeGameManager& ramp);
    void Drive(RampModeGameManager& ramp);
    // The aim point now: the first one the truck has not passed yet.
    GameObject* Aim(const RampCourseLine& line, Vector3 position, float& speed);
    void Answer(RampModeGameManager& ramp, double unscaledNow);
    bool PressAfterReading(std::string_view path, const std::string& what, double unscaledNow);
    void Say(const std::string& text) const;

    int coursesPerVisit_;
    uint64_t attemptOf_ = 0;  // the scene activation of this attempt
    int course_ = -1;
    double startedAt_ = 0;   // scaled time the attempt began
    std::size_t aim_ = 0;    // index of the aim point steered for
    bool ended_ = false;     // passed or failed traced
    bool stuckReported_ = false;
    bool pressed_ = false;   // the window's button was pressed: the scene is loading
    double windowSeenAt_ = -1;
    bool driving_ = false;   // the pad is held
    int passesThisVisit_ = 0;
    int crashesInARow_ = 0;
    int passed_ = 0, failed_ = 0, stuck_ = 0;
    Ref<GameObject> truck_;
};

}  // namespace fh::app
