#pragma once
#include <vector>

#include "app/autoplay/ProgressWatch.h"
#include "app/autoplay/RouteTrack.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class CharacterMover;
}  // namespace fh

namespace fh::app {

// The built-in player's legs: walks a character along the route's corners with
// the walk and turn inputs a player would give, turning on the spot for sharp
// corners, and stops within arriveRadius of the end. A character that gets no
// closer for stuckTime (walking into a wall it slides along) reports Stuck and
// stands still. It walks through the input axes, as AutoDriver drives.
class AutoWalker {
public:
    enum class Mode { Idle, Walking, Arrived, Stuck };

    explicit AutoWalker(CharacterMover& mover);

    // ---- tuning
    float arriveRadius = 0.5f;   // metres on the ground from the feet to the end
    float lookAhead = 1.5f;      // metres ahead on the route walked toward
    float stuckTime = 6.0f;      // seconds without getting half a metre closer

    void Follow(const std::vector<Vector3>& corners);
    void Tick(float dt);
    void Stop();

    bool Arrived() const { return mode_ == Mode::Arrived; }
    bool Stuck() const { return mode_ == Mode::Stuck; }
    Mode mode() const { return mode_; }
    float DistanceToEnd() const;

private:
    void Walk(CharacterMover& m, Vector3 feet, float distanceToEnd);

    Ref<CharacterMover> mover_;
    RouteTrack track_;
    ProgressWatch progress_{0.5f};
    Mode mode_ = Mode::Idle;
};

}  // namespace fh::app
