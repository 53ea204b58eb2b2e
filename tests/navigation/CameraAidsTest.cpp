/*
 * Feeds simulated touches and wheel movement to the map camera's helpers and reads the resulting
 * orthographic size, then checks the per-layer culling distances another helper writes to its
 * camera. Input set between steps takes effect in the next stepped frame, so each move is followed
 * by a step before the size is read. The expected sizes build on one another within a test, so
 * inserting or reordering a move changes the later numbers.
 */
#include <string>

#include "HeadlessFixture.h"
#include "navigation/CameraZoomPinch.h"
#include "navigation/MapPinch.h"
#include "navigation/camLayringSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Gestures.h"
#include "platform/input/InputSystem.h"

namespace fh::test {
namespace {

// A map camera at size -400 and the touch screen.
class CameraAidsTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        cam = Create("BigMapCamera")->AddComponent<Camera>();
        cam->set_orthographic(true);
        // Sizes are negative here, so raising one towards zero brings the map closer.
        cam->set_orthographicSize(-400);
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    // Two fingers 100 px apart, settled for a frame.
    void TwoFingers() {
        input().TouchBegin(0, {100, 100});
        input().TouchBegin(1, {200, 100});
        // The fingers rest before the first move, so the later changes are measured from a
        // distance of 100 px.
        Step(2);
    }
    void MoveSecondFingerTo(float x) {
        input().TouchMove(1, {x, 100});
        Step();
    }

    Camera* cam = nullptr;
};

TEST_F(CameraAidsTest, TwoFingersZoomByTheirChangeOfDistanceAndOtherCountsDoNot) {
    auto* zoom = Create("Zoom")->AddComponent<CameraZoomPinch>();
    zoom->mapCamera = cam;
    TwoFingers();
    MoveSecondFingerTo(250);  // 50 px apart more: spreading raises the size
    // The size changes by 0.1 per pixel: 50 px apart gives +5, and the 30 px back together gives
    // -3.
    EXPECT_FLOAT_EQ(cam->orthographicSize(), -395.0f);
    MoveSecondFingerTo(220);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), -398.0f);
    // The third finger gets a frame of its own before the second one moves, so the move happens
    // with three fingers already down.
    input().TouchBegin(2, {400, 400});
    Step();
    MoveSecondFingerTo(300);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), -398.0f) << "three fingers do not zoom";
}

TEST_F(CameraAidsTest, TheWheelZoomsByItsNotchesUnlessTwoFingersPinch) {
    auto* zoom = Create("Zoom")->AddComponent<CameraZoomPinch>();
    zoom->mapCamera = cam;
    Step();
    input().SetAxis("Mouse ScrollWheel", 1);  // one notch away: closer, as spreading is
    Step();
    // One notch is worth 15: -400 + 15 = -385, and half a notch back takes off 7.5.
    EXPECT_FLOAT_EQ(cam->orthographicSize(), -385.0f);
    input().SetAxis("Mouse ScrollWheel", -0.5f);
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize(), -392.5f);
    // The axis is not put back to 0 before the fingers land.
    TwoFingers();
    EXPECT_FLOAT_EQ(cam->orthographicSize(), -392.5f) << "a pinch going on owns the zoom";
    EXPECT_FALSE(Logged("Mouse ScrollWheel")) << "the wheel's axis exists without a front-end";
}

TEST_F(CameraAidsTest, PinchEventsZoomInRealTimeWhileEnabled) {
    auto* pinch = Create("Pinch")->AddComponent<MapPinch>();
    pinch->bigMapCam = cam;
    Gestures* gestures = Gestures::Current();
    // The listener is registered as soon as the component is added, before a frame has run.
    EXPECT_EQ(gestures->pinchListenerCount(), 1u);
    // Scaled frame time is zero from here on, so a zoom that used it would not move at all.
    Time::set_timeScale(0);  // the big map pauses the game
    TwoFingers();
    MoveSecondFingerTo(260);  // out by 60 px
    EXPECT_NEAR(cam->orthographicSize(), -400 + 60 / 60.0f, 1e-4f);
    MoveSecondFingerTo(230);  // in by 30 px: the change brings its sign
    // Both moves add up: +60 px and then -30 px at 1/60 s each leave +0.5, which is -399.5.
    EXPECT_NEAR(cam->orthographicSize(), -400 + 30 / 60.0f, 1e-4f);

    pinch->set_enabled(false);
    EXPECT_EQ(gestures->pinchListenerCount(), 0u);
    // With the listener gone, spreading the fingers by another 70 px leaves the size alone.
    MoveSecondFingerTo(300);
    EXPECT_NEAR(cam->orthographicSize(), -399.5f, 1e-4f);
    pinch->set_enabled(true);
    EXPECT_EQ(gestures->pinchListenerCount(), 1u);
    Object::Destroy(pinch->gameObject());
    // The count is read after a frame, when the destroyed object has let go of its listener.
    Step();
    EXPECT_EQ(gestures->pinchListenerCount(), 0u);
}

TEST_F(CameraAidsTest, LayersTenToThirtyGetTheShortDistanceAndTheRestTheFarPlane) {
    auto* bands = cam->gameObject()->AddComponent<camLayringSystem>();
    bands->cullingDist = 80;
    // This object has no camera for the component to find; the empty log at the end shows that it
    // copes quietly.
    Create("No camera")->AddComponent<camLayringSystem>();
    Step();
    EXPECT_EQ(bands->thisCam.get(), cam);
    const auto& d = cam->layerCullDistances();
    int shortened = 0;
    for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
        const bool inBand = layer >= 10 && layer <= 30;
        EXPECT_EQ(d[static_cast<size_t>(layer)], inBand ? 80.0f : 0.0f) << "layer " << layer;
        shortened += inBand ? 1 : 0;
    }
    // Both ends belong to the band: 30 - 10 + 1 = 21 layers.
    EXPECT_EQ(shortened, 21);
    EXPECT_TRUE(LogLines().empty()) << "an object without a camera is left alone";
}

}  // namespace
}  // namespace fh::test
