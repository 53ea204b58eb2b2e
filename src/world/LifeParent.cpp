/*
 * Links a spawned copy to its spawner through MyParent. ReportLoss starts from any component of
 * the copy, finds the LifeParent beside it and hands the copy's transform to that spawner, which
 * pools it.
 */
#include "world/LifeParent.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "world/LifeSpawner.h"

namespace fh {

LifeSpawner* LifeParent::Spawner() const {
    const Transform* parent = MyParent.get();
    return parent ? parent->gameObject()->GetComponent<LifeSpawner>() : nullptr;
}

void LifeParent::ReportLoss(const Component& lost, const char* who) {
    const LifeParent* parent = lost.GetComponent<LifeParent>();
    LifeSpawner* spawner = parent ? parent->Spawner() : nullptr;
    if (!spawner) {
        Debug::LogError(std::string(who) + " on " + lost.HierarchyPath() + ": no spawner (LifeParent) to report the loss to");
        return;
    }
    spawner->RegisterTrafficLoss(lost.transform());
}

}  // namespace fh
