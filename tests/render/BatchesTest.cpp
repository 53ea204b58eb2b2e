// Grouping of mesh drawings into instanced draw calls.
#include <gtest/gtest.h>

#include "render/DrawBatches.h"

namespace fh::render {
namespace {

Instance At(float x, Color c = Color::white()) { return Instance::Of(Mat4::FromAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {x, 0, 0}), c); }

int a, b, c;  // stand-ins for three uploaded meshes

TEST(BatchesTest, ARepeatedMeshIsOneInstancedCallWhateverItsColours) {
    DrawBatches batches;
    batches.Clear();
    batches.Add(&a, At(1, Color::red()), 5, 5);
    batches.Add(&b, At(2), 5, 5);
    batches.Add(&a, At(3, Color::blue()), 5, 5);
    batches.Add(&a, At(4, Color::red()), 5, 5);
    batches.Build();
    ASSERT_EQ(batches.opaque().size(), 2u);
    EXPECT_TRUE(batches.transparent().empty());
    uint32_t total = 0;
    for (const Batch& x : batches.opaque()) {
        total += x.count;
        if (x.mesh == &a) {
            EXPECT_EQ(x.count, 3u);
            // Within the call, equal materials sit together, each in the order it came.
            const auto& in = batches.instances();
            EXPECT_EQ(in[x.first].color[2], 1.0f);  // the blue one
            EXPECT_EQ(in[x.first + 1].row0[3], 1.0f);
            EXPECT_EQ(in[x.first + 2].row0[3], 4.0f);
        }
    }
    EXPECT_EQ(total, 4u);
    EXPECT_EQ(batches.instances().size(), 4u);
}

TEST(BatchesTest, SeeThroughDrawingsGoFarToNearSharingCallsOnlyInRuns) {
    DrawBatches batches;
    const Color glass{1, 1, 1, 0.5f};
    batches.Add(&a, At(1, glass), 10, 10);
    batches.Add(&a, At(2, glass), 30, 30);
    batches.Add(&b, At(3, glass), 20, 20);
    batches.Add(&c, At(4), 1, 1);  // opaque
    batches.Build();
    ASSERT_EQ(batches.opaque().size(), 1u);
    const auto& t = batches.transparent();
    ASSERT_EQ(t.size(), 3u);  // a (30), b (20), a (10): the two a's are not neighbours
    EXPECT_EQ(t[0].mesh, &a);
    EXPECT_EQ(t[1].mesh, &b);
    EXPECT_EQ(t[2].mesh, &a);
    EXPECT_EQ(batches.instances()[t[0].first].row0[3], 2.0f);  // the far one first
    // Exactly opaque enough: an alpha of one is opaque, just below it is not.
    batches.Clear();
    batches.Add(&a, At(1, {1, 1, 1, 1.0f}), 1, 1);
    batches.Add(&a, At(1, {1, 1, 1, 0.99f}), 1, 1);
    batches.Build();
    EXPECT_EQ(batches.opaque().size(), 1u);
    EXPECT_EQ(batches.transparent().size(), 1u);
}

TEST(BatchesTest, OpaqueCallsComeNearestFirst) {
    DrawBatches batches;
    batches.Add(&a, At(1), 500, 0);   // the ground: its middle far, its nearest side underfoot
    batches.Add(&b, At(2), 40, 35);
    batches.Add(&c, At(3), 20, 18);
    batches.Add(&b, At(4), 10, 8);    // b's nearest instance decides where b goes
    batches.Build();
    ASSERT_EQ(batches.opaque().size(), 3u);
    EXPECT_EQ(batches.opaque()[0].mesh, &a);
    EXPECT_EQ(batches.opaque()[1].mesh, &b);
    EXPECT_FLOAT_EQ(batches.opaque()[1].nearest, 8);
    EXPECT_EQ(batches.opaque()[2].mesh, &c);
}

TEST(BatchesTest, AClearedListStartsEmptyAndKeepsItsMemory) {
    DrawBatches batches;
    for (int i = 0; i < 100; ++i) batches.Add(&a, At(static_cast<float>(i)), 1, 1);
    batches.Build();
    const Instance* before = batches.instances().data();
    batches.Clear();
    EXPECT_EQ(batches.size(), 0u);
    for (int i = 0; i < 100; ++i) batches.Add(&a, At(static_cast<float>(i)), 1, 1);
    batches.Build();
    EXPECT_EQ(batches.instances().data(), before);  // the same storage, nothing reallocated
    EXPECT_EQ(batches.opaque().size(), 1u);
}

}  // namespace
}  // namespace fh::render
