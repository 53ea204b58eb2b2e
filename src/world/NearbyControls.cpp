/*
 * Decides each frame whether the active player may use the controls, and switches the kit and the
 * steered behaviour together. Update and OnDisable both go through Apply, so the two follow the
 * same answer.
 */
#include "world/NearbyControls.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace fh {

bool NearbyControls::inReach() const {
    const Transform* target = near.get();
    GameManager* game = GameManager::Instance();
    GameObject* active = game ? game->ActivePlayer.get() : nullptr;
    // No target or no active player counts as out of reach, which hides the kit.
    if (!target || !active) return false;
    bool listed = false;
    for (const Ref<GameObject>& p : players) listed = listed || p.get() == active;
    if (!listed) return false;
    return Vector3::Distance(active->transform()->position(), target->position()) <= distance;
}

void NearbyControls::Apply(bool shown) {
    // Acts only on a change, so the per-frame call does not switch objects again and again.
    if (GameObject* go = kit.get(); go && go->activeSelf() != shown) go->SetActive(shown);
    if (Behaviour* b = steered.get(); b && b->enabled() != shown) b->set_enabled(shown);
}

void NearbyControls::Update() { Apply(inReach()); }

// Hidden with the level's controls (a cutscene): the kit goes and the bull stands.
void NearbyControls::OnDisable() { Apply(false); }

}  // namespace fh
