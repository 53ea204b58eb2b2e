/*
 * Steers a walking character along a route through pad input. Follow hands the corners to the
 * track and picks the mode; each Tick then moves the track up to the feet, tests for arrival, then
 * for being stuck, and only then lets Walk turn a point ahead on the route into pace and turn.
 * Ticks that end idle, stuck or arrived send zero input instead.
 */
#include "app/autoplay/AutoWalker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay/PadAxes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"

namespace fh::app {

namespace {
// Seconds in which a heading error is turned away (quicker would swing past it).
constexpr float kTurnTime = 0.15f;
// Heading errors beyond this (degrees) are turned on the spot.
constexpr float kTurnOnSpot = 75.0f;
// Up to this heading error (degrees) the pace is full; from here to kTurnOnSpot it falls linearly
// to zero.
constexpr float kFullPace = 30.0f;
// Seconds of walking the last stretch takes at least: the pace eases into the end.
constexpr float kEaseIn = 0.3f;
constexpr float kSlowest = 0.1f;
// An arrived walker pushed this much past arriveRadius walks on again.
constexpr float kArriveSlack = 0.5f;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }
float GroundDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }
}  // namespace

AutoWalker::AutoWalker(CharacterMover& mover) : mover_(&mover) {}

void AutoWalker::Follow(const std::vector<Vector3>& corners) {
    CharacterMover* m = mover_.get();
    if (!m) return;
    const bool hadRoute = !track_.empty();
    // Read before Set replaces the route.
    const Vector3 oldEnd = track_.End();
    RouteTrack::SetResult set = track_.Set(corners, m->transform()->position());
    if (!set.newRoute) return;
    if (set.invalid > 0)
        Debug::LogError(fmt::format("AutoWalker of \"{}\": {} route corner(s) not finite; left out", m->name(),
                                    set.invalid));
    if (track_.empty()) {
        mode_ = Mode::Idle;
        return;
    }
    // An end that moved no farther than arriveRadius keeps the mode and the progress watch, so a
    // stuck walker stays stuck.
    if (hadRoute && mode_ != Mode::Idle && GroundDistance(oldEnd, track_.End()) <= arriveRadius) return;
    mode_ = Mode::Walking;
    progress_.Reset();
}

void AutoWalker::Stop() {
    track_.Clear();
    mode_ = Mode::Idle;
    if (mover_.get()) PadAxes::Walk(0, 0);
}

float AutoWalker::DistanceToEnd() const {
    const CharacterMover* m = mover_.get();
    if (!m || track_.empty()) return -1.0f;
    return GroundDistance(m->transform()->position(), track_.End());
}

void AutoWalker::Tick(float dt) {
    CharacterMover* m = mover_.get();
    if (!m || !std::isfinite(dt) || dt <= 0) return;
    if (mode_ == Mode::Idle || mode_ == Mode::Stuck || track_.empty()) {
        PadAxes::Walk(0, 0);
        return;
    }
    const Vector3 feet = m->transform()->position();
    track_.Advance(feet);
    const float distance = GroundDistance(feet, track_.End());
    if (mode_ == Mode::Arrived && distance > arriveRadius + kArriveSlack) mode_ = Mode::Walking;
    // Both distances must be short: a route that loops back past its end would otherwise count as
    // arrived halfway round.
    if (mode_ == Mode::Arrived || (distance <= arriveRadius && track_.Remaining() <= arriveRadius)) {
        mode_ = Mode::Arrived;
        PadAxes::Walk(0, 0);
        return;
    }
    // The offset from the track is added so that walking back onto the route counts as progress
    // too.
    progress_.Update(track_.Remaining() + GroundDistance(track_.PointAt(track_.Travelled()), feet), dt);
    if (progress_.sinceProgress() >= stuckTime) {
        mode_ = Mode::Stuck;
        PadAxes::Walk(0, 0);
        Debug::LogWarning(fmt::format("AutoWalker of \"{}\": stuck {:.1f} m from the end", m->name(), distance));
        return;
    }
    Walk(*m, feet, distance);
}

void AutoWalker::Walk(CharacterMover& m, Vector3 feet, float distanceToEnd) {
    const Vector3 aim = track_.PointAt(track_.Travelled() + lookAhead);
    const Vector3 heading = Flat(m.transform()->forward());
    Vector3 to = Flat(aim - feet);
    // An aim point underfoot gives no direction to turn to.
    if (to.sqrMagnitude() < 1e-6f) to = Flat(track_.End() - feet);
    const float error = Vector3::SignedAngle(heading, to, Vector3::up());  // positive: to the right
    const float rate = std::max(std::isfinite(m.turnRate) ? m.turnRate : 0.0f, 1.0f);
    // At 120 degrees/s, errors from 18 degrees up give full input and 9 degrees gives half.
    const float turn = std::clamp(error / (rate * kTurnTime), -1.0f, 1.0f);
    // An error of 52.5 degrees gives half pace.
    float pace = std::clamp((kTurnOnSpot - std::fabs(error)) / (kTurnOnSpot - kFullPace), 0.0f, 1.0f);
    const float speed = std::max(std::isfinite(m.speed) ? m.speed : 0.0f, 0.1f);
    // At 2 m/s the easing starts 0.6 m from the end. The floor keeps the last steps from fading to
    // nothing; a turn on the spot stays at zero pace.
    if (pace > 0) pace = std::min(pace, std::max(distanceToEnd / (speed * kEaseIn), kSlowest));
    PadAxes::Walk(pace, turn);
}

}  // namespace fh::app
