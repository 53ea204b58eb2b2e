#pragma once
#include <cstdint>

#include "platform/replay/Recording.h"

namespace fh {

class GameObject;
class PhysicsWorld;

// The picture a recording takes after each frame: the pose of the object the player
// controls, and a hash of every physics body's pose, so a replay that drifts anywhere
// in the world is caught in the frame it starts to.
class PoseProbe {
public:
    // `subject` may be null (no player yet): its part is left empty.
    static FrameCheck Take(const GameObject* subject);
    static std::uint64_t HashOfBodies(const PhysicsWorld& world);
};

}  // namespace fh
