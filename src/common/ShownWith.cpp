/*
 * Passes its own enabling and disabling on to the listed objects, skipping empty references and
 * objects already in the wanted state.
 */
#include "common/ShownWith.h"

#include "platform/core/GameObject.h"

namespace fh {

void ShownWith::OnEnable() { Show(true); }

void ShownWith::OnDisable() { Show(false); }

void ShownWith::Show(bool on) {
    for (const Ref<GameObject>& other : others)
        if (GameObject* go = other.get(); go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace fh
