// What the walk of the loaded scenes finds to draw, and what a front-end refuses
// to open without.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "HeadlessFixture.h"
#include "platform/core/Mesh.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "render/DrawBatches.h"
#include "render/FrontEnd.h"
#include "render/SceneWalk.h"

namespace fh::render {
namespace {

// Builds small scenes and checks which renderers and lines SceneWalk collects, then passes the
// renderers on to DrawBatches as a frame would. Each frame collects, clears, adds and builds in
// that order on the same two objects, so their storage can be reused from one frame to the next. A
// separate test opens a FrontEnd with a font path that does not exist and checks how it refuses.
class SceneWalkTest : public test::HeadlessFixture {
protected:
    Renderer* Box(const char* name, Transform* parent = nullptr) {
        auto* r = Create(name, parent)->AddComponent<Renderer>();
        r->set_mesh(mesh);
        return r;
    }
    // One mesh serves every box, so the two visible ones must end up in a single instanced call.
    std::shared_ptr<Mesh> mesh = Mesh::Box({1, 1, 1});
};

TEST_F(SceneWalkTest, FindsWhatIsShownAndSkipsHiddenDisabledAndEmpty) {
    Renderer* shown = Box("Shown");
    GameObject* hidden = Create("Hidden");
    Box("UnderHidden", hidden->transform());
    hidden->SetActive(false);
    Box("Disabled")->set_enabled(false);
    Create("NoMesh")->AddComponent<Renderer>();
    Renderer* deep = Box("Deep", Create("A", Create("B")->transform())->transform());
    auto* line = Create("Route")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
    // One point makes no segment, so this line must not be collected.
    Create("Dot")->AddComponent<LineRenderer>()->SetPositions(std::vector<Vector3>{{0, 0, 0}});
    Step();
    SceneWalk walk;
    walk.Collect(engine());
    EXPECT_EQ(walk.renderers(), (std::vector<const Renderer*>{shown, deep}));
    EXPECT_EQ(walk.lines(), (std::vector<const LineRenderer*>{line}));

    // A frame in the steady state: walking and grouping allocate nothing.
    DrawBatches batches;
    auto frame = [&] {
        walk.Collect(engine());
        batches.Clear();
        for (const Renderer* r : walk.renderers())
            batches.Add(r->mesh().get(), Instance::Of(Mat4::World(*r->transform()), r->color()), 1, 1);
        batches.Build();
    };
    // The first frame may allocate while the lists grow; only the two after it are measured.
    frame();
    size_t before = test::AllocationsSoFar();
    frame();
    frame();
    EXPECT_EQ(test::AllocationsSoFar(), before);
    ASSERT_EQ(batches.opaque().size(), 1u);
    EXPECT_EQ(batches.opaque()[0].count, 2u);
}

TEST(FrontEndTest, AMissingFontIsSaidBeforeAnyWindowOpens) {
    FrontEnd front;
    FrontEndOptions options;
    options.font = "/nonexistent/DejaVuSans.ttf";
    std::string error;
    // Starts at a value other than None, so the check below proves that Open set it.
    WindowFailure failure = WindowFailure::NoOpenGl;
    EXPECT_FALSE(front.Open(options, error, failure));
    EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos);
    EXPECT_EQ(failure, WindowFailure::None);
    EXPECT_FALSE(front.open());
}

}  // namespace
}  // namespace fh::render
