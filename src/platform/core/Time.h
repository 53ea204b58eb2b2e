#pragma once

namespace fh {

// The engine's clocks. Scaled time follows the time scale; unscaled time is the
// frame time itself (fixed in headless runs, measured in a window).
struct TimeState {
    double time = 0;            // scaled seconds since start
    double unscaledTime = 0;    // unscaled seconds since start
    double fixedTime = 0;       // scaled time of the last physics step
    float deltaTime = 0;        // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on scaled time simulated per frame
    long long frameCount = 0;
    bool inFixedStep = false;
};

// The time scale the clocks may run at: 0..100. NaN and negative values stop time;
// a larger scale would make one frame run physics steps without end.
float SanitisedTimeScale(float scale);

// Component-facing clocks of the current engine.
namespace Time {
float deltaTime();  // fixedDeltaTime while a physics step runs
float unscaledDeltaTime();
float time();
float unscaledTime();
float fixedTime();
float fixedDeltaTime();
float timeScale();
void set_timeScale(float scale);
long long frameCount();
double realtimeSinceStartup();
}  // namespace Time

}  // namespace fh
