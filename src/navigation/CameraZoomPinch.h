#pragma once
#include "platform/core/Behaviour.h"
#include "platform/graphics/Camera.h"

namespace fh {

// Two fingers zoom a map camera; the map screen keeps the big map's zoom in range.
class CameraZoomPinch : public Behaviour {
public:
    float MouseZoomSpeed = 15;   // size per wheel notch
    float TouchZoomSpeed = 0.1f;
    float ZoomMinBound = 0.1f;   // not read
    float ZoomMaxBound = 179.9f; // not read
    Ref<Camera> mapCamera;

    // Every frame with exactly two touches: zoom by how far they moved apart;
    // otherwise by the wheel's notches ("Mouse ScrollWheel").
    void Update() override;
    // The orthographic size shrinks by deltaMagnitudeDiff x speed.
    void Zoom(float deltaMagnitudeDiff, float speed);
};

}  // namespace fh
