#include "app/autoplay/ProgressWatch.h"

#include <cmath>

namespace fh::app {

void ProgressWatch::Reset() {
    best_ = -1;
    since_ = 0;
}

void ProgressWatch::Update(float togo, float dt) {
    if (!std::isfinite(togo)) return;
    // Gains smaller than a step leave best_ alone, so slow creeping adds up: with step 2 and best
    // 50, 48.5 only adds time, while 48 restarts the clock.
    if (best_ < 0 || togo <= best_ - step_) {
        best_ = togo;
        since_ = 0;
        return;
    }
    if (std::isfinite(dt) && dt > 0) since_ += dt;
}

}  // namespace fh::app
