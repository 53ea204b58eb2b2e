#pragma once

namespace fh::app {

// Whether a mover is getting anywhere: the least distance still to go that it
// has reached, and how long ago it last got a whole step closer. Time only runs
// while the mover is trying (Update); Reset starts over, as for a new target.
class ProgressWatch {
public:
    explicit ProgressWatch(float step) : step_(step) {}

    void Reset();
    // `togo`: distance still to go now; `dt`: seconds of trying since the last call.
    void Update(float togo, float dt);

    float best() const { return best_; }
    float sinceProgress() const { return since_; }

private:
    float step_;
    float best_ = -1;   // distance to go at the last step closer; < 0: none seen yet
    float since_ = 0;
};

}  // namespace fh::app
