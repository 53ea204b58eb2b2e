#pragma once
#include "platform/core/Behaviour.h"
#include "platform/graphics/Camera.h"

namespace fh {

// Shortens how far the camera on this object draws layers 10 to 30 (scenery and
// props), leaving the other layers at the camera's far distance.
class camLayringSystem : public Behaviour {
public:
    static constexpr int kFirstLayer = 10;
    static constexpr int kLastLayer = 30;

    float cullingDist = 50;
    Ref<Camera> thisCam;

    void Start() override;
};

}  // namespace fh
