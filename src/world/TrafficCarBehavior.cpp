/*
 * Retires a traffic car through its health component and then hides it; the object is hidden even
 * when that component is missing.
 */
#include "world/TrafficCarBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "world/TrafficCarHealth.h"

namespace fh {

void TrafficCarBehavior::Start() { Randomizer = Random::Range(0, 3); }

void TrafficCarBehavior::DeactivateCar() {
    // The loss is reported first, so the spawner has the car pooled before it disappears.
    if (TrafficCarHealth* health = GetComponent<TrafficCarHealth>())
        health->DeadWithoutExplosion();
    else
        Debug::LogError("TrafficCarBehavior on " + HierarchyPath() + ": no TrafficCarHealth, so no loss is reported");
    gameObject()->SetActive(false);
}

}  // namespace fh
