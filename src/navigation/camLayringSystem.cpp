/*
 * Sets the draw distance of layers 10 to 30 at start; changing cullingDist afterwards has no
 * effect by itself.
 */
#include "navigation/camLayringSystem.h"

#include <array>

#include "platform/core/GameObject.h"

namespace fh {

void camLayringSystem::Start() {
    thisCam = gameObject()->GetComponent<Camera>();
    if (!thisCam) return;
    std::array<float, Camera::kLayerCount> distances{};  // 0: the camera's far distance
    for (int layer = kFirstLayer; layer <= kLastLayer; ++layer) distances[static_cast<size_t>(layer)] = cullingDist;
    thisCam->set_layerCullDistances(distances);
}

}  // namespace fh
