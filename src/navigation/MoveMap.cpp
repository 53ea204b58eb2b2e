/*
 * Drags bigMapView with one finger by recording its position on pointer down and placing it at
 * that position plus the summed movement on each drag.
 */
#include "navigation/MoveMap.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace fh {

void MoveMap::Start() { moveSpeed *= 0.5f; }

void MoveMap::Update() {
    int onScreen = 0;
    for (int i = 0; i < Input::touchCount(); ++i) {
        TouchPhase phase = Input::GetTouch(i).phase;
        // A touch that is just ending is still listed but no longer counts as a finger.
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) ++onScreen;
    }
    twoFingersTouching = onScreen > 1;
}

void MoveMap::OnPointerDown() {
    if (twoFingersTouching || !bigMapView) return;
    offset = bigMapView->transform()->localPosition();
    curScreenPoint = Vector3::zero();
}

void MoveMap::OnDrag() {
    if (twoFingersTouching || !bigMapView) return;
    const float step = moveSpeed * Time::unscaledDeltaTime();
    curScreenPoint.x -= Input::GetAxis("Mouse XX") * step;
    curScreenPoint.z -= Input::GetAxis("Mouse YY") * step;
    // The limits apply to the result and not to curScreenPoint, so movement past an edge still
    // adds up and has to be dragged back before the camera leaves that edge.
    Vector3 local = offset + curScreenPoint;
    // Mathf::Clamp, not std::clamp: a reversed designer range must not be undefined.
    local.x = Mathf::Clamp(local.x, horizontalRange.x, horizontalRange.y);
    local.z = Mathf::Clamp(local.z, verticalRange.x, verticalRange.y);
    bigMapView->transform()->set_localPosition(local);
}

}  // namespace fh
