#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace fh {

// Components of a type across the loaded scenes (the survivors' scene last), in
// hierarchy order; only those of active objects unless asked otherwise. The single
// lookup allocates nothing.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (GameObject* root : scene->roots()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (GameObject* root : scene->roots())
            if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

}  // namespace fh
