#pragma once
#include "platform/core/Behaviour.h"
#include "startup/SingletonCore.h"

namespace fh {

// One process-wide T that survives scene loads, made on the first Instance read
// when no scene provides one. A T created while another lives destroys its object.
template <class T>
class Singleton : public Behaviour {
public:
    // The instance is claimed before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    static T* Instance() { return singleton::FindOrCreate(instance); }

    // The creation step.
    void Awake() override { singleton::ClaimOrDestroy(instance, static_cast<T*>(this)); }

protected:
    // True for the instance itself, false for a duplicate on its way out: a
    // duplicate's later hooks of the same frame must not act.
    bool IsInstance() const { return instance.get().get() == static_cast<const T*>(this); }

    inline static singleton::Slot<T> instance;
};

}  // namespace fh
