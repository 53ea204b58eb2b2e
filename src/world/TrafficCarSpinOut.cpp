/*
 * Forwards physics steps to the car's health component, which holds the spin state and applies the
 * torque.
 */
#include "world/TrafficCarSpinOut.h"

#include "world/TrafficCarHealth.h"

namespace fh {

void TrafficCarSpinOut::FixedUpdate() {
    TrafficCarHealth* health = Health.get();
    if (!health || !health->ForceCollision) {
        set_enabled(false);
        return;
    }
    health->SpinStep();
}

}  // namespace fh
