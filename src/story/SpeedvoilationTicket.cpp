#include "story/SpeedvoilationTicket.h"

#include "platform/core/Log.h"
#include "platform/physics/VehicleController.h"
#include "story/RoadPlayer.h"

namespace fh {

void SpeedvoilationTicket::Start() { targetVehicle = RoadPlayer::Vehicle(); }

void SpeedvoilationTicket::OnTriggerEnter(Collider& other) {
    Debug::Log("overspeed challan");
    targetVehicle = RoadPlayer::Vehicle();
    if (!RoadPlayer::Is(other)) return;
    Debug::Log("zzzzzzz");
    // On foot or in the helicopter there is no vehicle kit, and so no speed to check.
    const VehicleController* vehicle = targetVehicle.get();
    if (vehicle && vehicle->CurrentSpeed() >= kSpeedLimit) Debug::Log("ticket cut ");
}

}  // namespace fh
