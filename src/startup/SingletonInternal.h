#pragma once
#include "platform/core/Behaviour.h"
#include "startup/SingletonCore.h"

namespace fh {

// A first-created instance kept for T's own use: no public access, no creation on
// demand, no survival across scene loads.
template <class T>
class SingletonInternal : public Behaviour {
public:
    // The instance is claimed before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    // The creation step.
    void Awake() override { singleton::ClaimIfAbsent(instance, static_cast<T*>(this)); }

protected:
    inline static singleton::Slot<T> instance;
};

}  // namespace fh
