#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class VehicleController;

// A speed-check zone: a player whose vehicle enters at the limit or faster is
// noted in the debug log; nothing else follows from it.
class SpeedvoilationTicket : public Behaviour {
public:
    // The limit in the vehicle kit's own unit (km/h), inclusive.
    static constexpr float kSpeedLimit = 10.0f;

    Ref<VehicleController> targetVehicle;  // the active player's vehicle

    void Start() override;
    // Speed check, for every collider that enters.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace fh
