#include "navigation/CameraZoomPinch.h"

#include "platform/input/Input.h"

namespace fh {

void CameraZoomPinch::Update() {
    if (Input::touchCount() != 2) return;
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    const float previous = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float current = Vector2::Distance(a.position, b.position);
    Zoom(previous - current, TouchZoomSpeed);
}

void CameraZoomPinch::Zoom(float deltaMagnitudeDiff, float speed) {
    if (Camera* cam = mapCamera.get()) cam->set_orthographicSize(cam->orthographicSize() - deltaMagnitudeDiff * speed);
}

}  // namespace fh
