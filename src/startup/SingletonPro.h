#pragma once
#include "startup/ROL.h"
#include "startup/SingletonCore.h"

namespace fh {

// Singleton<T> on the ROL base: one process-wide T, surviving scene loads, made on demand.
template <class T>
class SingletonPro : public ROL {
public:
    // The instance is claimed before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    static T* Instance() { return singleton::FindOrCreate(instance); }

    // The creation step.
    void Awake() override { singleton::ClaimOrDestroy(instance, static_cast<T*>(this)); }

protected:
    bool IsInstance() const { return instance.get().get() == static_cast<const T*>(this); }

    inline static singleton::Slot<T> instance;
};

}  // namespace fh
