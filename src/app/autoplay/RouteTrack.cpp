/*
 * Keeps a cleaned polyline of a route with the ground arc length at each point, and a progress
 * made of a leg and an arc length on it. Set rebuilds the line only when the corners handed over
 * change; Advance then moves the progress from the mover's position, and the queries read points,
 * directions and turns by arc length. points_ and arc_ must stay the same length, since they are
 * indexed together.
 */
#include "app/autoplay/RouteTrack.h"

#include <algorithm>
#include <cmath>

namespace fh::app {

namespace {
// Corners closer than this on the ground are one corner.
constexpr float kSameCorner = 0.05f;
// A handed-over corner this close to the one followed is the same.
constexpr float kSameGiven = 0.01f;
// Legs this much farther than the nearest still count as nearest: the earliest wins.
constexpr float kNearTie = 1.0f;
// How far past the progress Advance looks for a nearer leg.
constexpr float kLookWindow = 30.0f;
// A corner swings out by at most this share of the shorter leg beside it.
constexpr float kSwingShare = 1.0f / 3.0f;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }
float GroundDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }
}  // namespace

// The order matters: swinging moves corners and so changes leg lengths, which means arcs are
// measured after it, and StartNear needs those arcs to place the progress.
RouteTrack::SetResult RouteTrack::Set(const std::vector<Vector3>& corners, Vector3 position, const Swing& swing) {
    SetResult result;
    if (!points_.empty() && SameAsGiven(corners)) return result;
    result.newRoute = true;
    // Kept as handed over, before cleaning and swinging, because the next call compares raw
    // corners with these.
    given_.assign(corners.begin(), corners.end());
    Build(corners, position, result);
    if (swing) SwingOut(swing);
    Measure();
    StartNear(position);
    return result;
}

void RouteTrack::Clear() {
    given_.clear();
    points_.clear();
    arc_.clear();
    segment_ = 0;
    travelled_ = 0;
}

bool RouteTrack::SameAsGiven(const std::vector<Vector3>& corners) const {
    if (corners.size() != given_.size()) return false;
    // The negated test makes a distance that is not a number count as different.
    for (size_t i = 0; i < corners.size(); ++i)
        if (!((corners[i] - given_[i]).sqrMagnitude() <= kSameGiven * kSameGiven)) return false;
    return true;
}

void RouteTrack::Build(const std::vector<Vector3>& corners, Vector3 position, SetResult& result) {
    points_.clear();
    for (const Vector3& c : corners) {
        if (!c.IsFinite()) {
            ++result.invalid;
            continue;
        }
        // Dropping near-duplicates keeps legs from having almost no length, which would give no
        // usable direction. The first of a cluster stays.
        if (!points_.empty() && GroundDistance(points_.back(), c) < kSameCorner) continue;
        points_.push_back(c);
    }
    // A lone corner has no leg to follow, so the mover's position becomes the start of one.
    if (points_.size() == 1 && position.IsFinite()) points_.insert(points_.begin(), position);
}

// Shifts are collected first and applied together, so each turn is worked out from unmoved
// neighbours. The loop skips both end points. For legs of 12 m and 9 m at a later corner, a
// requested 5 m is capped at 3 m.
void RouteTrack::SwingOut(const Swing& swing) {
    shifts_.assign(points_.size(), Vector3{});
    for (size_t i = 1; i + 1 < points_.size(); ++i) {
        const Vector3 in = Flat(points_[i] - points_[i - 1]);
        const Vector3 out = Flat(points_[i + 1] - points_[i]);
        const float turn = Vector3::Angle(in, out);
        // The first leg starts at the mover (the route line starts under it): its
        // length says nothing about the room at the corner.
        const float room = i == 1 ? out.magnitude() : std::min(in.magnitude(), out.magnitude());
        float by = swing(turn);
        by = std::min(std::isfinite(by) ? by : 0.0f, kSwingShare * room);
        // The outside of the turn lies along the incoming direction less the outgoing one.
        const Vector3 outside = (in.normalized() - out.normalized()).normalized();
        if (by > 0) shifts_[i] = outside * by;
    }
    for (size_t i = 0; i < points_.size(); ++i) points_[i] += shifts_[i];
}

void RouteTrack::Measure() {
    arc_.clear();
    float arc = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) arc += GroundDistance(points_[i - 1], points_[i]);
        arc_.push_back(arc);
    }
}

// Nearest point of one leg, clamped to its ends. The division is by length squared because `leg`
// is not a unit vector: 4 m along a 10 m leg the dot product is 40, so t is 0.4 and the arc grows
// by 4. `segment` must have a point after it.
RouteTrack::Projection RouteTrack::Project(size_t segment, Vector3 position) const {
    const Vector3 a = Flat(points_[segment]);
    const Vector3 leg = Flat(points_[segment + 1]) - a;
    const float length = arc_[segment + 1] - arc_[segment];
    float t = length > 0 ? Vector3::Dot(Flat(position) - a, leg) / (length * length) : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    Projection p;
    p.segment = segment;
    p.arc = arc_[segment] + t * length;
    p.distance = (Flat(position) - (a + leg * t)).magnitude();
    return p;
}

// Two passes: the first finds the least distance, the second takes the earliest leg within
// kNearTie of it. With leg 5 at 2.0 m and leg 1 at 2.8 m, leg 1 wins, so a route that returns past
// its start begins at the beginning.
void RouteTrack::StartNear(Vector3 position) {
    segment_ = 0;
    travelled_ = 0;
    if (points_.size() < 2 || !position.IsFinite()) return;
    float nearest = Project(0, position).distance;
    for (size_t i = 1; i + 1 < points_.size(); ++i) nearest = std::min(nearest, Project(i, position).distance);
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Projection p = Project(i, position);
        if (p.distance > nearest + kNearTie) continue;
        segment_ = p.segment;
        travelled_ = p.arc;
        return;
    }
}

// The search begins at the current leg, so segment_ never decreases, though travelled_ can slip
// back within that leg. Only legs starting within kLookWindow of the old progress are tried, which
// keeps a far later leg passing close by from taking over.
void RouteTrack::Advance(Vector3 position) {
    if (points_.size() < 2 || !position.IsFinite()) return;
    Projection best = Project(segment_, position);
    for (size_t i = segment_ + 1; i + 1 < points_.size() && arc_[i] <= travelled_ + kLookWindow; ++i) {
        Projection p = Project(i, position);
        if (p.distance < best.distance) best = p;
    }
    segment_ = best.segment;
    travelled_ = best.arc;
}

Vector3 RouteTrack::PointAt(float arc) const {
    if (points_.empty()) return Vector3{};
    // Written as !(arc > 0) so that a value that is not a number also gives the start.
    if (points_.size() == 1 || !(arc > 0)) return points_.front();
    if (arc >= arc_.back()) return points_.back();
    // The first point beyond `arc` ends the leg that holds it: with arcs 0, 10, 25 and arc 12, i
    // is 2 and t is 2/15.
    size_t i = static_cast<size_t>(std::upper_bound(arc_.begin(), arc_.end(), arc) - arc_.begin());
    i = std::clamp<size_t>(i, 1, points_.size() - 1);
    const float length = arc_[i] - arc_[i - 1];
    const float t = length > 0 ? (arc - arc_[i - 1]) / length : 0.0f;
    return Vector3::LerpUnclamped(points_[i - 1], points_[i], t);
}

// Exactly at a corner this gives the outgoing leg, as upper_bound steps past equal arcs. Values
// before the start or past the end are clamped to the first or last leg; without a leg it falls
// back to forward.
Vector3 RouteTrack::DirectionAt(float arc) const {
    if (points_.size() < 2) return Vector3::forward();
    size_t i = static_cast<size_t>(std::upper_bound(arc_.begin(), arc_.end(), arc) - arc_.begin());
    i = std::clamp<size_t>(i, 1, points_.size() - 1);
    return Flat(points_[i] - points_[i - 1]).normalized();
}

// Degrees between the incoming and outgoing legs, unsigned, so left and right turns look alike.
// The two ends have only one leg and return 0.
float RouteTrack::TurnAt(size_t corner) const {
    if (corner == 0 || corner + 1 >= points_.size()) return 0.0f;
    return Vector3::Angle(Flat(points_[corner] - points_[corner - 1]), Flat(points_[corner + 1] - points_[corner]));
}

}  // namespace fh::app
