// The drawing's matrices against the camera's own projection, culling, and the
// flat-shaded upload data.
#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessFixture.h"
#include "platform/core/Mesh.h"
#include "platform/graphics/Camera.h"
#include "render/FlatMesh.h"
#include "render/Frustum.h"
#include "render/Matrix.h"

namespace fh::render {
namespace {

class ProjectionTest : public test::HeadlessFixture {
protected:
    Camera* MakeCamera(Vector3 at, Quaternion rot) {
        GameObject* go = Create("Cam");
        go->transform()->SetPositionAndRotation(at, rot);
        return go->AddComponent<Camera>();
    }
};

struct CameraCase {
    const char* name;
    bool ortho;
    float sizeOrFov;
    Vector3 at;
    Vector3 euler;
    int width, height;
};

// Perspective and orthographic cameras, a turned and a mirrored (negative size) one,
// a square and a wide target: every point in view lands where the camera says.
TEST_F(ProjectionTest, ClipSpaceMatchesTheCamerasViewportPoints) {
    const CameraCase cases[] = {
        {"perspective", false, 60, {0, 2, -10}, {10, 0, 0}, 1280, 720},
        {"narrow, turned", false, 35, {5, 20, 3}, {40, 120, 5}, 800, 600},
        {"orthographic from above", true, 60, {150, 30, 0}, {90, 0, 0}, 512, 512},
        {"mirrored map", true, -500, {150, 280, 0}, {90, 0, 0}, 1280, 720},
    };
    const Vector3 points[] = {{0, 0, 0}, {3, 1, 4}, {-7, 0.5f, 12}, {150, -120, 10}, {140, 0, -20}};
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c.at, Quaternion::Euler(c.euler));
        cam->set_orthographic(c.ortho);
        if (c.ortho)
            cam->set_orthographicSize(c.sizeOrFov);
        else
            cam->set_fieldOfView(c.sizeOrFov);
        cam->SetPixelSize(c.width, c.height);
        Mat4 vp = ProjectionMatrix(*cam) * ViewMatrix(*cam);
        int checked = 0;
        for (Vector3 p : points) {
            Vector3 expected = cam->WorldToViewportPoint(p);
            if (expected.z <= cam->nearClipPlane() || expected.z >= cam->farClipPlane()) continue;
            Projected got = ToViewport(vp, p);
            EXPECT_TRUE(got.inFront);
            EXPECT_NEAR(got.viewport.x, expected.x, 1e-4f);
            EXPECT_NEAR(got.viewport.y, expected.y, 1e-4f);
            ++checked;
        }
        EXPECT_GE(checked, 2);
    }
}

// Depth runs -1 at the near plane to +1 at the far one, so OpenGL clips exactly there.
TEST_F(ProjectionTest, NearAndFarPlanesBoundTheDepthRange) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({0, 0, 0}, Quaternion::identity());
        cam->set_orthographic(ortho);
        cam->set_nearClipPlane(0.5f);
        cam->set_farClipPlane(200);
        Mat4 vp = ProjectionMatrix(*cam) * ViewMatrix(*cam);
        EXPECT_NEAR(vp.TransformPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f) << "ortho " << ortho;
        EXPECT_NEAR(vp.TransformPoint({0, 0, 200}).z, 1.0f, 1e-4f) << "ortho " << ortho;
        EXPECT_FALSE(ToViewport(vp, {0, 0, 0.25f}).inFront);
        EXPECT_TRUE(ToViewport(vp, {0, 0, 0.5f}).inFront);
    }
}

TEST_F(ProjectionTest, WorldMatrixCarriesTheParentsScale) {
    GameObject* parent = Create("Parent");
    parent->transform()->set_localScale({2, 1, 1});
    parent->transform()->set_position({10, 0, 0});
    GameObject* child = Create("Child", parent->transform());
    child->transform()->set_localPosition({1, 2, 3});
    child->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
    Mat4 w = Mat4::World(*child->transform());
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.5f, -1, 2}}) {
        Vector3 a = w.TransformPoint(p), b = child->transform()->TransformPoint(p);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    EXPECT_NEAR(w.MaxAxisScale(), 2.0f, 1e-5f);
}

TEST(FrustumTest, SpheresOutsideOnePlaneAreCulledOthersKept) {
    Mat4 proj;  // a camera at the origin looking along +z: 90 degrees, square
    proj.at(0, 0) = 1;
    proj.at(1, 1) = 1;
    proj.at(2, 2) = 101.0f / 99.0f;
    proj.at(2, 3) = -200.0f / 99.0f;
    proj.at(3, 2) = 1;
    proj.at(3, 3) = 0;
    Frustum f(proj);
    EXPECT_TRUE(f.Intersects({0, 0, 10}, 0.1f));
    EXPECT_FALSE(f.Intersects({0, 0, -5}, 1));   // behind
    EXPECT_FALSE(f.Intersects({0, 0, 150}, 1));  // past the far plane (100)
    EXPECT_TRUE(f.Intersects({0, 0, 100.5f}, 1));  // reaches back over it
    // Beside the view: the side plane x = z; a sphere whose edge touches it stays.
    const float d = 20.0f / std::sqrt(2.0f);
    EXPECT_FALSE(f.Intersects({40, 0, 20}, d - 0.01f));
    EXPECT_TRUE(f.Intersects({40, 0, 20}, d + 0.01f));
}

TEST(FlatMeshTest, EveryTriangleGetsItsOwnCornersAndOutwardFaceNormal) {
    auto box = Mesh::Box({2, 4, 6});
    std::vector<FlatVertex> v;
    BuildFlatVertices(*box, v);
    ASSERT_EQ(v.size(), box->indices.size());
    for (size_t i = 0; i < v.size(); i += 3) {
        Vector3 n{v[i].nx, v[i].ny, v[i].nz};
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f);
        Vector3 centroid{(v[i].px + v[i + 1].px + v[i + 2].px) / 3, (v[i].py + v[i + 1].py + v[i + 2].py) / 3,
                         (v[i].pz + v[i + 1].pz + v[i + 2].pz) / 3};
        EXPECT_GT(Vector3::Dot(n, centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
        for (size_t k = 1; k < 3; ++k) EXPECT_EQ(v[i + k].nx, v[i].nx);  // flat: one normal per face
    }
    BoundingSphere s = BoundsOf(*box);
    EXPECT_NEAR(s.radius, std::sqrt(1 + 4 + 9.0f), 1e-5f);
}

TEST(FlatMeshTest, DegenerateTrianglesFaceUpAndBrokenMeshesUploadNothing) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};  // all on one line
    m.indices = {0, 1, 2};
    std::vector<FlatVertex> v;
    BuildFlatVertices(m, v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].ny, 1.0f);
    m.indices = {0, 1, 3};  // past the vertices
    BuildFlatVertices(m, v);
    EXPECT_TRUE(v.empty());
}

}  // namespace
}  // namespace fh::render
