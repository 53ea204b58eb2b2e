#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace fh::singleton {

// A process-wide slot for one component of type T. A weak handle, so a destroyed
// instance reads as absent and the next one can take its place.
template <class T>
using Slot = ProcessWide<Ref<T>>;

// T's unqualified class name ("AnalyticsLogger"), the name a created object gets.
template <class T>
std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : typeid(T).name();
    size_t args = full.find('<');
    size_t scope = full.rfind("::", args == std::string::npos ? std::string::npos : args);
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

// The live instance; else one found among the loaded scenes; else a new object
// named after T with a T on it. The new T's creation step runs inside AddComponent
// and claims the slot itself; storing it again here covers a T added while a scene
// is being built, whose creation step runs later.
template <class T>
T* FindOrCreate(Slot<T>& slot) {
    if (T* live = slot.get().get()) return live;
    if (T* found = FindObjectOfType<T>()) {
        slot = Ref<T>(found);
        return found;
    }
    T* made = GameObject::Create(TypeName<T>())->template AddComponent<T>();
    if (!slot.get()) slot = Ref<T>(made);
    return made;
}

// Creation step of the surviving variants: the first live instance stays; a later
// one is a duplicate and takes its object down with it. True when `self` is the instance.
template <class T>
bool ClaimOrDestroy(Slot<T>& slot, T* self) {
    T* live = slot.get().get();
    if (live && live != self) {
        Object::Destroy(self->gameObject());
        return false;
    }
    slot = Ref<T>(self);
    Object::DontDestroyOnLoad(self->gameObject());
    return true;
}

// Creation step of the scene-scoped variants: only the first instance is kept.
template <class T>
void ClaimIfAbsent(Slot<T>& slot, T* self) {
    if (!slot.get()) slot = Ref<T>(self);
}

}  // namespace fh::singleton
