#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace fh::app {

// The corners of a route laid flat on the ground, and how far along them a mover
// has come. Distances are measured in the ground plane (x, z): the route line's
// corners lie on the road while a vehicle's origin sits above it.
//
// Progress only moves forward past corners: a route that doubles back (a U-turn,
// a loop back to the start) is not cut short by the leg that runs beside the
// mover.
class RouteTrack {
public:
    struct SetResult {
        bool newRoute = false;  // the corners differ from the ones followed so far
        int invalid = 0;        // corners that were not finite and were left out
    };

    // Metres to move a corner that turns this many degrees to the outside of its
    // turn: a path on the navigation mesh hugs the inside of each corner, where a
    // vehicle that cuts it would clip the kerb or a building.
    using Swing = std::function<float(float turnDegrees)>;

    // Takes the corners in order. Handed the same corners again (the route line
    // gives its route every frame), it keeps its progress; otherwise it starts on
    // the leg nearest `position`, the earliest one if several are about as near.
    // A single corner is reached straight from `position`. The start and the end
    // stay where they are; a corner swings out by at most a third of either leg
    // (of the leg after it, for the first corner).
    SetResult Set(const std::vector<Vector3>& corners, Vector3 position, const Swing& swing = {});
    void Clear();

    // Moves the progress to the point of the route nearest `position`, looking a
    // stretch ahead and never back past a corner already reached.
    void Advance(Vector3 position);

    bool empty() const { return points_.empty(); }
    Vector3 End() const { return points_.empty() ? Vector3{} : points_.back(); }
    float Length() const { return arc_.empty() ? 0.0f : arc_.back(); }
    float Travelled() const { return travelled_; }
    float Remaining() const { return Length() - travelled_; }

    // The point at that arc length, clamped to the route.
    Vector3 PointAt(float arc) const;
    // The ground direction (unit, y = 0) of the leg at that arc length.
    Vector3 DirectionAt(float arc) const;

    // Calls visit(arc, turnDegrees) for each corner after the progress up to
    // `range` ahead; the end point is not a corner.
    template <class Visit>
    void ForCornersAhead(float range, Visit&& visit) const {
        for (size_t i = segment_ + 1; i + 1 < points_.size(); ++i) {
            if (arc_[i] - travelled_ > range) return;
            visit(arc_[i], TurnAt(i));
        }
    }

private:
    struct Projection {
        size_t segment = 0;
        float arc = 0;
        float distance = 0;
    };
    bool SameAsGiven(const std::vector<Vector3>& corners) const;
    void Build(const std::vector<Vector3>& corners, Vector3 position, SetResult& result);
    void SwingOut(const Swing& swing);
    void Measure();
    Projection Project(size_t segment, Vector3 position) const;
    void StartNear(Vector3 position);
    float TurnAt(size_t corner) const;

    std::vector<Vector3> given_;   // the corners as handed over, to recognise them again
    std::vector<Vector3> points_;  // usable corners, y kept, swung out
    std::vector<Vector3> shifts_;  // scratch for SwingOut, kept to spare allocations
    std::vector<float> arc_;       // ground arc length at each point
    size_t segment_ = 0;           // leg the progress is on
    float travelled_ = 0;
};

}  // namespace fh::app
