/*
 * Gives components read access to the engine's clocks and limits the time scale they may set.
 * During a physics step, deltaTime and time switch to the fixed clock, so the same component code
 * works in both kinds of update.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace fh {

float SanitisedTimeScale(float scale) {
    constexpr float kMaxTimeScale = 100.0f;
    // Written as a negated comparison because every comparison with NaN is false.
    if (!(scale >= 0.0f)) return 0.0f;  // NaN too
    return std::min(scale, kMaxTimeScale);
}

}  // namespace fh

namespace fh::Time {

namespace {
TimeState& T() { return Engine::Get().time(); }
}  // namespace

float deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
float fixedTime() { return static_cast<float>(T().fixedTime); }
float fixedDeltaTime() { return T().fixedDeltaTime; }
float timeScale() { return T().timeScale; }
void set_timeScale(float scale) { T().timeScale = SanitisedTimeScale(scale); }
long long frameCount() { return T().frameCount; }
// The same clock as unscaledTime(), without the narrowing to float.
double realtimeSinceStartup() { return T().unscaledTime; }

}  // namespace fh::Time
