#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace fh {

// The small switches a death, a reset or a change of mode throws: show or hide
// an object a field names, and switch a component of the object on or off.
// Whatever is absent (an empty field, a component the object lacks) is left alone.
inline void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* go = object.get()) go->SetActive(on);
}

template <class T>
void Enable(const GameObject* on, bool enabled) {
    if (!on) return;
    if (T* c = on->GetComponent<T>()) c->set_enabled(enabled);
}

template <class T>
void Enable(const Component& on, bool enabled) {
    Enable<T>(on.gameObject(), enabled);
}

}  // namespace fh
