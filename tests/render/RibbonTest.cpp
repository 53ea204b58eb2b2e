// Line renderers as ribbons: length, widths, colours, loops, local space, outlines.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "platform/graphics/LineRenderer.h"
#include "render/LineRibbon.h"

namespace fh::render {
namespace {

class RibbonTest : public test::HeadlessFixture {
protected:
    LineRenderer* Line(std::vector<Vector3> points) {
        auto* l = Create("Line")->AddComponent<LineRenderer>();
        l->SetPositions(points);
        return l;
    }
    const RibbonView kFromAbove{{0, 100, 0}, {0, -1, 0}, true};
    std::vector<RibbonVertex> out;
};

float Width(const RibbonVertex& a, const RibbonVertex& b) {
    return Vector3::Distance({a.x, a.y, a.z}, {b.x, b.y, b.z});
}

TEST_F(RibbonTest, TwoTrianglesASegmentWidthsAndColoursAlongTheLength) {
    LineRenderer* l = Line({{0, 0, 0}, {10, 0, 0}, {10, 0, 30}});
    l->set_startWidth(2);
    l->set_endWidth(6);
    l->set_startColor({1, 0, 0, 1});
    l->set_endColor({0, 0, 1, 0.5f});
    AppendRibbon(*l, kFromAbove, 1.0f, 1.0f, false, out);
    ASSERT_EQ(out.size(), 12u);
    // Seen from above the ribbon lies flat, as wide as the line at each end.
    for (const RibbonVertex& v : out) EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_NEAR(Width(out[0], out[1]), 2.0f, 1e-4f);
    EXPECT_NEAR(Width(out[8], out[11]), 6.0f, 1e-4f);
    EXPECT_EQ(out[0].r, 1.0f);
    EXPECT_NEAR(out[8].b, 1.0f, 1e-5f);
    EXPECT_NEAR(out[8].a, 0.5f, 1e-5f);
    // A quarter of the way along (10 of 40 m), a quarter of the way between the widths.
    EXPECT_NEAR(out[6].r, 0.75f, 1e-4f);
}

TEST_F(RibbonTest, OutlineIsWiderDarkerAndOpaque) {
    LineRenderer* l = Line({{0, 0, 0}, {0, 0, 10}});
    l->set_startColor({0.8f, 0.8f, 0.4f, 0.8f});
    l->set_endColor({0.8f, 0.8f, 0.4f, 0.8f});
    AppendRibbon(*l, kFromAbove, LineStyle::kOutlineWidth, LineStyle::kOutlineShade, true, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(Width(out[0], out[1]), LineStyle::kOutlineWidth, 1e-4f);
    EXPECT_NEAR(out[0].r, 0.2f, 1e-5f);
    EXPECT_EQ(out[0].a, 1.0f);
    Color mid = LineStyle::Blended({0.8f, 0.8f, 0.4f, 0.8f});
    EXPECT_NEAR(mid.r, 0.8f * 0.8f + 0.2f * 0.2f, 1e-5f);
}

TEST_F(RibbonTest, LoopsCloseLocalPointsFollowTheObjectAndShortLinesDrawNothing) {
    LineRenderer* l = Line({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    l->set_loop(true);
    AppendRibbon(*l, kFromAbove, 1, 1, false, out);
    EXPECT_EQ(out.size(), 18u);  // three segments, the last back to the start
    EXPECT_NEAR(out.back().x + out[out.size() - 2].x, 0.0f, 1.0f);

    out.clear();
    l->set_loop(false);
    l->set_useWorldSpace(false);
    l->transform()->set_position({100, 0, 0});
    AppendRibbon(*l, kFromAbove, 1, 1, false, out);
    ASSERT_FALSE(out.empty());
    EXPECT_NEAR(out[0].x, 100.0f, 1.0f);

    out.clear();
    AppendRibbon(*Line({{1, 1, 1}}), kFromAbove, 1, 1, false, out);
    AppendRibbon(*Line({{1, 1, 1}, {1, 1, 1}}), kFromAbove, 1, 1, false, out);  // no length
    EXPECT_TRUE(out.empty());
}

// Seen from a low camera, a line running across the view leans back towards the
// ground rather than standing up in front of it like a wall.
TEST_F(RibbonTest, ALineAcrossALowViewLeansBackOntoTheGround) {
    LineRenderer* l = Line({{-10, 0, 20}, {10, 0, 20}});
    RibbonView low{{0, 3, 0}, {0, 0, 1}, false};
    AppendRibbon(*l, low, 1, 1, false, out);
    ASSERT_EQ(out.size(), 6u);
    Vector3 across = Vector3{out[1].x, out[1].y, out[1].z} - Vector3{out[0].x, out[0].y, out[0].z};
    EXPECT_NEAR(across.magnitude(), 1.0f, 1e-3f);
    EXPECT_GT(std::fabs(across.z), std::fabs(across.y));  // more along the ground than up
    EXPECT_GT(std::fabs(across.y), 0.05f);                // yet still turned to the eye
}

}  // namespace
}  // namespace fh::render
