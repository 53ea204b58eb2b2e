/*
 * Picks the reset by the object's tag: NPC goes to CivilianHealth, TrafficCar to TrafficCarHealth,
 * and any other tag does nothing. A tagged object without its health component gets an error line
 * and stays as it was.
 */
#include "world/Resetter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "world/CivilianHealth.h"
#include "world/TrafficCarHealth.h"

namespace fh {

void Resetter::ResetToOriginalState() {
    if (CompareTag("NPC")) {
        if (CivilianHealth* health = GetComponent<CivilianHealth>())
            health->Reset();
        else
            Debug::LogError("Resetter on " + HierarchyPath() + ": a walker without CivilianHealth cannot be reset");
    }
    if (!CompareTag("TrafficCar")) return;
    TrafficCarHealth* health = GetComponent<TrafficCarHealth>();
    if (!health) {
        Debug::LogError("Resetter on " + HierarchyPath() + ": a traffic car without TrafficCarHealth cannot be reset");
        return;
    }
    health->ResetCar();
}

}  // namespace fh
