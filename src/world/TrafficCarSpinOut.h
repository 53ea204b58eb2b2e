#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class TrafficCarHealth;

// A traffic car's spin-out while it lasts: the torque of its health's spin every
// physics step. It is enabled by the spin-out and disables itself when it ends, so
// the many cars that are not spinning have no step to visit.
class TrafficCarSpinOut : public Behaviour {
public:
    Ref<TrafficCarHealth> Health;

    void FixedUpdate() override;
};

}  // namespace fh
