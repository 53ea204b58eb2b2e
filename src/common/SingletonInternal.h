#pragma once
#include "common/SingletonCore.h"
#include "platform/core/Behaviour.h"

namespace fh {

// A first-created instance kept for T's own use: no public access, no creation on
// demand, no survival across scene loads.
template <class T>
class SingletonInternal : public Behaviour {
public:
    // The instance is claimed before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    // The creation step.
    void Awake() override { singleton::ClaimIfAbsent(static_cast<T&>(*this)); }

protected:
    static T* instance() { return singleton::Live<T>(); }
};

}  // namespace fh
