/*
 * Places its object relative to the followed one in LateUpdate, choosing the target again each
 * frame so that a change of active player is picked up.
 */
#include "level/FollowPlayer.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"

namespace fh {

void FollowPlayer::LateUpdate() {
    GameObject* followed = target.get();
    if (!followed) {
        GameManager* game = GameManager::Instance();
        followed = game ? game->ActivePlayer.get() : nullptr;
    }
    if (!followed) return;
    const Transform* from = followed->transform();
    // The offset turns with the target: the default (0, 3, -8) stays behind it whichever way it
    // faces.
    Vector3 place = from->position() + from->rotation() * offset;
    Quaternion turn = from->rotation();
    if (lookAt) {
        Vector3 toward = from->position() + Vector3{0, lookHeight, 0} - place;
        // Too short a vector gives no usable direction, so the target's own rotation is kept.
        if (toward.sqrMagnitude() > 1e-6f) turn = Quaternion::LookRotation(toward);
    }
    transform()->SetPositionAndRotation(place, turn);
}

}  // namespace fh
