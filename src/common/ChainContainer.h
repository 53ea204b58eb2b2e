#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"

namespace fh {

// A chain of links in order. UpdateRotation turns each link to face the next;
// the last takes the rotation of the one before it.
class ChainContainer : public Behaviour {
public:
    ChainContainer();

    std::vector<Ref<Transform>> Links;
    Prefab linkTemplate;  // what the links were made from
    Ref<Transform> target;

    void UpdateRotation();
};

}  // namespace fh
