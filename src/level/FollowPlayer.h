#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace fh {

// Keeps its object with a player object, after the frame's movement: at `offset`
// in the followed object's own frame and turned with it, or, with `lookAt` set,
// turned to face the followed object (raised by `lookHeight`). Chase cameras and
// the animals carried on the vehicle use it.
class FollowPlayer : public Behaviour {
public:
    Ref<GameObject> target;  // empty: the object the player controls now (the game controller's ActivePlayer)
    Vector3 offset{0, 3, -8};
    bool lookAt = false;
    float lookHeight = 1.5f;

    void LateUpdate() override;
};

}  // namespace fh
