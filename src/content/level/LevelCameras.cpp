/*
 * Adds a camera to the caller's object; clearing one bit of a full mask hides just the map layer.
 */
#include "content/level/LevelCameras.h"

#include "common/Layers.h"
#include "platform/graphics/Camera.h"

namespace fh::content::level {

Camera* AddWorldCamera(GameObject& go, float depth) {
    auto* cam = go.AddComponent<Camera>();
    cam->set_depth(depth);
    cam->set_cullingMask(~(1u << layers::kMap));
    cam->set_backgroundColor(kSkyColor);
    return cam;
}

}  // namespace fh::content::level
