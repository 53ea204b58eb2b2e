/*
 * Checks how a camera turns viewport and pixel points into world rays and back, how the main
 * camera is picked, and how far away layers are still drawn. Tests get their cameras from the
 * fixture's helper, so a camera sits at its object's default placement until the test moves it.
 * Viewport points run from 0 to 1 with (0, 0) at the bottom left. Directions are compared as
 * angles in degrees, and setters are read back at once, with no engine step in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/graphics/Camera.h"

using namespace fh;

namespace {

class CameraTest : public test::HeadlessFixture {
protected:
    // The camera is a component of the new object, so tests use the pointer without deleting it.
    // Repeated calls give cameras in creation order, which the main camera test relies on.
    Camera* MakeCamera(const char* name = "Cam") {
        GameObject* go = Create(name);
        return go->AddComponent<Camera>();
    }
};

float AngleDeg(Vector3 a, Vector3 b) { return Vector3::Angle(a, b); }

}  // namespace

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxisAtAnyPlacement) {
    Camera* cam = MakeCamera();
    // Pitch, yaw and an offset together expose a ray left in camera space; a camera at the origin
    // looking along +z would hide that mistake.
    cam->transform()->SetPositionAndRotation({3, 4, 5}, Quaternion::Euler(20, 130, 0));
    Ray r = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(AngleDeg(r.direction, cam->transform()->forward()), 0.0f, 1e-3f);
    EXPECT_NEAR(r.direction.magnitude(), 1.0f, 1e-5f);
    // It starts on the near plane, straight ahead of the camera.
    Vector3 expectedOrigin = Vector3{3, 4, 5} + cam->transform()->forward() * cam->nearClipPlane();
    EXPECT_NEAR(Vector3::Distance(r.origin, expectedOrigin), 0.0f, 1e-4f);
}

TEST_F(CameraTest, EdgesTiltByHalfTheFieldOfView) {
    Camera* cam = MakeCamera();
    for (float fov : {30.0f, 60.0f, 90.0f}) {
        cam->set_fieldOfView(fov);
        float half = fov * 0.5f;
        // The field of view is vertical, so the sideways half angle depends on the aspect: at
        // distance 1 the half width is tan(half) * aspect. With 90 degrees and an aspect of 2 that
        // is atan(2), about 63.4 degrees instead of 45.
        float horizontal = std::atan(std::tan(half * Mathf::Deg2Rad) * cam->aspect()) * Mathf::Rad2Deg;
        EXPECT_NEAR(AngleDeg(cam->ViewportPointToRay({0.5f, 1, 0}).direction, Vector3::forward()), half, 1e-3f);
        EXPECT_NEAR(AngleDeg(cam->ViewportPointToRay({0.5f, 0, 0}).direction, Vector3::forward()), half, 1e-3f);
        EXPECT_NEAR(AngleDeg(cam->ViewportPointToRay({1, 0.5f, 0}).direction, Vector3::forward()), horizontal, 1e-3f);
        Ray top = cam->ViewportPointToRay({0.5f, 1, 0});
        EXPECT_GT(top.direction.y, 0.0f) << "the top of the viewport looks up";
        Ray left = cam->ViewportPointToRay({0, 0.5f, 0});
        EXPECT_LT(left.direction.x, 0.0f) << "the left of the viewport looks left";
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpreadBySize) {
    Camera* cam = MakeCamera();
    cam->set_orthographic(true);
    cam->set_orthographicSize(10);
    cam->transform()->set_rotation(Quaternion::Euler(90, 0, 0));  // a map camera looking down
    Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    Ray corner = cam->ViewportPointToRay({1, 1, 0});
    EXPECT_NEAR(AngleDeg(centre.direction, Vector3::down()), 0.0f, 1e-3f);
    EXPECT_NEAR(AngleDeg(corner.direction, centre.direction), 0.0f, 1e-3f);
    // The size is half the height of the view, so the corner lies 10 up and 10 * aspect sideways
    // from the centre. With the camera pitched 90 degrees, its up axis runs along world z, which
    // is why z is checked.
    Vector3 offset = corner.origin - centre.origin;
    EXPECT_NEAR(offset.x, 10 * cam->aspect(), 1e-3f);
    EXPECT_NEAR(std::fabs(offset.z), 10.0f, 1e-3f);
}

TEST_F(CameraTest, WorldToViewportInvertsTheRays) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(-10, 45, 0));
    for (bool ortho : {false, true}) {
        cam->set_orthographic(ortho);
        Vector3 vp{0.2f, 0.7f, 0};
        // Every point on one ray must project to the same viewport x and y, so the distance of 25
        // is arbitrary.
        Vector3 world = cam->ViewportPointToRay(vp).GetPoint(25);
        Vector3 back = cam->WorldToViewportPoint(world);
        EXPECT_NEAR(back.x, vp.x, 1e-4f);
        EXPECT_NEAR(back.y, vp.y, 1e-4f);
        EXPECT_GT(back.z, 0.0f);
    }
}

TEST_F(CameraTest, ScreenPointsMapThroughThePixelSize) {
    Camera* cam = MakeCamera();
    cam->SetPixelSize(800, 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // With 800 x 400 pixels, 200 / 800 = 0.25 and 300 / 400 = 0.75, the viewport point below.
    Ray a = cam->ScreenPointToRay({200, 300, 0});
    Ray b = cam->ViewportPointToRay({0.25f, 0.75f, 0});
    EXPECT_NEAR(AngleDeg(a.direction, b.direction), 0.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* other = MakeCamera("MapCam");
    Camera* first = MakeCamera("Main1");
    Camera* second = MakeCamera("Main2");
    first->gameObject()->set_tag("MainCamera");
    second->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    // The untagged camera is still enabled, yet it does not stand in as the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other}));
}

TEST_F(CameraTest, LayerCullDistancesNeedAllThirtyTwoAndZeroMeansTheFarPlane) {
    Camera* cam = MakeCamera();
    std::vector<float> band(32, 0.0f);
    for (int layer = 10; layer <= 30; ++layer) band[static_cast<size_t>(layer)] = 50.0f;
    cam->set_layerCullDistances(band);
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(12), 50.0f);
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(3), cam->farClipPlane());
    EXPECT_FALSE(cam->Draws(12, 60.0f));
    EXPECT_TRUE(cam->Draws(3, 60.0f));

    // A list of the wrong length is refused as a whole: layer 12 keeps its 50 instead of taking 5.
    std::vector<float> tooShort(31, 5.0f);
    cam->set_layerCullDistances(tooShort);
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(12), 50.0f);
    EXPECT_TRUE(Logged("31 cull distances given, 32 needed; kept"));
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(40), cam->farClipPlane());
    EXPECT_TRUE(Logged("no layer 40"));
}
