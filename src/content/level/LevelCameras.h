#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace fh {
class Camera;
}

namespace fh::content::level {

// The sky the world's cameras clear to (and their distance fog fades into).
inline constexpr Color kSkyColor{0.55f, 0.73f, 0.90f, 1.0f};

// A camera onto the world: every layer but the map's (the map line runs along the
// roads for the map cameras only), the sky behind, drawn at `depth`.
Camera* AddWorldCamera(GameObject& go, float depth = 0);

}  // namespace fh::content::level
