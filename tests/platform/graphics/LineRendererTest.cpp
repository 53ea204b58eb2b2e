/*
 * Checks the point list of a line renderer and the world bounds of a mesh renderer. The line tests
 * share a three-point route set up by the fixture and look at how the list grows, refuses bad
 * indices and follows its object. The bounds test stands apart and builds its own engine on a
 * temporary data directory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFixture.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"

using namespace fh;

namespace {

class LineRendererTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // The line belongs to the object made here, so tests only borrow the pointer.
        line = Create("PathLine")->AddComponent<LineRenderer>();
        std::vector<Vector3> route{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
        line->SetPositions(route);
    }
    LineRenderer* line = nullptr;
};

}  // namespace

TEST_F(LineRendererTest, SetPositionsReplacesThePointsAndTheirCount) {
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), (Vector3{1, 0, 1}));
    // Growing from 3 to 5 keeps the route and fills the new places with zero points.
    line->set_positionCount(5);
    EXPECT_EQ(line->GetPosition(4), (Vector3{0, 0, 0}));
    line->SetPosition(4, {7, 0, 7});
    EXPECT_EQ(line->GetPosition(4), (Vector3{7, 0, 7}));
}

TEST_F(LineRendererTest, AnIndexOutsideTheLineIsLoggedAndChangesNothing) {
    const std::vector<Vector3> before = line->positions();
    // With 3 points the valid indices are 0 to 2, so 3 is the first one past the end.
    for (int bad : {-1, 3, 1000}) {
        // Clearing the captured log makes the check below depend on this index's own message.
        engine().log().ClearCaptured();
        line->SetPosition(bad, {9, 9, 9});
        EXPECT_EQ(line->positions(), before);
        EXPECT_EQ(line->GetPosition(bad), (Vector3{}));
        EXPECT_TRUE(Logged("SetPosition index " + std::to_string(bad) + " out of range (3 positions)")) << bad;
    }
    line->set_positionCount(-2);
    EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(LineRendererTest, LocalPointsFollowTheObject) {
    line->set_useWorldSpace(false);
    line->transform()->set_position({10, 0, 0});
    // Point 1 is (1, 0, 0) in local space; the object's offset of 10 makes it 11.
    EXPECT_EQ(line->WorldPosition(1), (Vector3{11, 0, 0}));
}

TEST(RendererBounds, BoxOfTheMeshAtItsPlacement) {
    test::TempDir dir;
    EngineOptions o;
    o.dataDir = dir.path();
    Engine engine(o);
    engine.CreateEmptyScene();
    GameObject* go = GameObject::Create("Tile");
    auto* r = go->AddComponent<Renderer>();
    r->set_mesh(Mesh::Box({2, 1, 4}));
    go->transform()->set_position({5, 0, 0});
    go->transform()->set_localScale({3, 1, 1});
    // The box is 2 wide and scaled by 3 along x, which gives 6.
    EXPECT_NEAR(r->bounds().size().x, 6.0f, 1e-5f);
    EXPECT_NEAR(r->bounds().center.x, 5.0f, 1e-5f);
    auto broken = std::make_shared<Mesh>();
    broken->vertices = {{0, 0, 0}};
    // Indices 1 and 2 point past the single vertex, so the mesh is refused and the box with its 8
    // corners stays.
    broken->indices = {0, 1, 2};
    r->set_mesh(broken);
    EXPECT_EQ(r->mesh()->vertices.size(), 8u);
}
