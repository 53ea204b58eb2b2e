#include "level/OnScreenKit.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"

namespace fh {

bool OnScreenKit::ForActivePlayer() const {
    GameManager* game = GameManager::Instance();
    GameObject* active = game ? game->ActivePlayer.get() : nullptr;
    if (!active) return false;
    for (const Ref<GameObject>& p : players)
        if (p.get() == active) return true;
    return false;
}

void OnScreenKit::Update() {
    GameObject* go = kit.get();
    if (!go) return;
    const bool shown = ForActivePlayer();
    if (go->activeSelf() != shown) go->SetActive(shown);
}

// Hidden with its set: shown again only once the set is and its player is driven.
void OnScreenKit::OnDisable() {
    if (GameObject* go = kit.get(); go && go->activeSelf()) go->SetActive(false);
}

}  // namespace fh
