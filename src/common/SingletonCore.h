#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Behaviour.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"

namespace fh::singleton {

// The instance of T is T's process-wide registration, the one every controller
// publishes itself through: a destroyed instance reads as absent, so the next one
// can take its place, and a new engine starts with none.
template <class T>
T* Live() {
    return Registration<T>::Get();
}

template <class T>
void Claim(T& self) {
    Registration<T>::Register(self, self);
}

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
// and claims the instance itself; claiming it again here covers a T added while a
// scene is being built, whose creation step runs later.
template <class T>
T* FindOrCreate() {
    if (T* live = Live<T>()) return live;
    if (T* found = FindObjectOfType<T>()) {
        Claim(*found);
        return found;
    }
    T* made = GameObject::Create(TypeName<T>())->template AddComponent<T>();
    if (!Live<T>()) Claim(*made);
    return made;
}

// Creation step of the surviving variants: the first live instance stays; a later
// one is a duplicate and takes its object down with it.
template <class T>
void ClaimOrDestroy(T& self) {
    T* live = Live<T>();
    if (live && live != &self) {
        Object::Destroy(self.gameObject());
        return;
    }
    Claim(self);
    Object::DontDestroyOnLoad(self.gameObject());
}

// Creation step of the scene-scoped variants: only the first instance is kept.
template <class T>
void ClaimIfAbsent(T& self) {
    if (!Live<T>()) Claim(self);
}

// The body of the two surviving variants, over the base they sit on: one T per
// process, surviving scene loads, made on demand.
template <class T, class Base>
class Surviving : public Base {
public:
    // The instance is claimed before the rest of its scene wakes.
    static constexpr int kExecutionOrder = Component::kPublisherOrder;

    static T* Instance() { return FindOrCreate<T>(); }

    // The creation step.
    void Awake() override { ClaimOrDestroy(static_cast<T&>(*this)); }

protected:
    static T* instance() { return Live<T>(); }
    // True for the instance itself, false for a duplicate on its way out: a
    // duplicate's later hooks of the same frame must not act.
    bool IsInstance() const { return Live<T>() == static_cast<const T*>(this); }
};

}  // namespace fh::singleton
