#pragma once
#include "platform/core/Math.h"

namespace fh {

// A walker that finds its own way over the navigation mesh between lane points:
// what a lane follower in walker mode drives instead of a movement controller.
class ILaneWalker {
public:
    virtual ~ILaneWalker() = default;
    virtual bool ReachedDestination() const = 0;
    virtual void SetDestination(Vector3 point) = 0;
};

}  // namespace fh
