#include "world/LifeParent.h"

#include "platform/core/GameObject.h"
#include "world/LifeSpawner.h"

namespace fh {

LifeSpawner* LifeParent::Spawner() const {
    const Transform* parent = MyParent.get();
    return parent ? parent->gameObject()->GetComponent<LifeSpawner>() : nullptr;
}

}  // namespace fh
