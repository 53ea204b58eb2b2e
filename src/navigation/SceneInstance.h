#pragma once
#include "platform/core/Object.h"
#include "platform/core/Registration.h"

namespace fh::navigation {

// Creation step of a component the scene holds one of: the first live one is
// T's instance, and a later one takes its whole scene object away. An instance
// left over from a scene that has gone counts as absent. True for the instance.
template <class T>
bool KeepFirstOrRemove(T& self) {
    T* live = Registration<T>::Get();
    if (live && live != &self) {
        Object::Destroy(self.gameObject());
        return false;
    }
    Registration<T>::Register(self, self);
    return true;
}

}  // namespace fh::navigation
