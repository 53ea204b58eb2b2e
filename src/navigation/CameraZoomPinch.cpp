#include "navigation/CameraZoomPinch.h"

#include "platform/input/Input.h"

namespace fh {

void CameraZoomPinch::Update() {
    if (Input::touchCount() != 2) {
        // A desktop has no second finger: the wheel zooms the same camera, away from
        // the player bringing the map closer as spreading the fingers does.
        const float scroll = Input::GetAxis("Mouse ScrollWheel");
        if (scroll != 0) Zoom(-scroll, MouseZoomSpeed);
        return;
    }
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
