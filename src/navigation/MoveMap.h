#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/graphics/Camera.h"

namespace fh {

// One finger drags the big map: on the map plane, whose collider receives the
// pointer, the drag moves the big map camera within its ranges.
class MoveMap : public Behaviour {
public:
    float moveSpeed = 100;  // halved when the component starts
    Ref<Camera> bigMapView;
    Vector3 offset{};         // the camera's local position when the drag began
    Vector3 curScreenPoint{}; // the drag's movement so far
    Vector2 horizontalRange{};  // local x: minimum, maximum
    Vector2 verticalRange{};    // local z: minimum, maximum
    bool twoFingersTouching = false;  // a pinch is going on: no dragging
    Vector3 startingPos{};            // not read

    void Start() override;
    // Every frame: whether two fingers or more are on the screen.
    void Update() override;
    void OnPointerDown() override;
    // Real time, so the map drags while the big map pauses the game.
    void OnDrag() override;
};

}  // namespace fh
