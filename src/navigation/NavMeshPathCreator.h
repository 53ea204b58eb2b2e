#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace fh {

// The corners of the last drawn route, shared with whatever follows the route
// (a camera move); the route line builder hands its own list over when its
// moveCam is set. No behaviour of its own.
class NavMeshPathCreator : public Behaviour {
public:
    static constexpr int kExecutionOrder = kPublisherOrder;

    // The first holder created while none is live; a later one stays unused.
    static NavMeshPathCreator* Instance();

    std::shared_ptr<std::vector<Vector3>> wayPoint = std::make_shared<std::vector<Vector3>>();

    void Awake() override;
};

}  // namespace fh
