/*
 * Passes the entry of a collider tagged "Player" on to the story's hand-over, or drops it when
 * none is set.
 */
#include "content/level/VehicleEntryHandOver.h"

#include "content/level/IntroHandOver.h"
#include "platform/physics/Collider.h"

namespace fh::content::level {

void VehicleEntryHandOver::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (IntroHandOver* story = handOver.get()) story->DriverReachedVehicle();
}

}  // namespace fh::content::level
