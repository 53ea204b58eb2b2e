/*
 * Lays one district through the LayoutWriter, taking positions as the table gives them. Fences are
 * split in two: a detailed mesh that is drawn and plain boxes that collide. LayFence cuts the
 * outline into stretches and Stretch fills both pieces for each.
 */
#include "content/level/DistrictLayout.h"

#include <cmath>

#include "content/level/LowPoly.h"
#include "content/level/WorldLayout.h"

namespace fh::content::level {

namespace {

constexpr float kFenceThickness = 0.3f, kPostSpacing = 3.0f, kPost = 0.2f, kRail = 0.1f;

}  // namespace

void DistrictLayout::Lay() {
    for (const PatchDef& p : d_.patches) {
        size_t piece = out_.Walkable(d_.name, p.name, p.surface, p.colour);
        out_.Flat(piece, p.rect, SurfaceHeight::Of(p.surface, p.order));
    }
    LayRoads();
    for (const WaterDef& w : d_.water)
        LowPoly::Flat(out_.mesh(out_.Decor(d_.name, w.name, w.colour)), w.rect, SurfaceHeight::kWater);
    for (const BuildingDef& b : d_.buildings) LayBuilding(b);
    for (const FenceDef& f : d_.fences) LayFence(f);
    for (const TreesDef& t : d_.trees) LayTrees(t);
    for (const AnchorDef& a : d_.anchors) out_.Anchor(a);
}

void DistrictLayout::LayRoads() {
    // Leaves before the markings piece is made, so a district without roads gets no empty one.
    if (d_.roads.empty()) return;
    const size_t markings = out_.Decor(d_.name, d_.name + "Markings", marking_);
    const float y = SurfaceHeight::Of(Surface::Road);
    for (const RoadDef& r : d_.roads) {
        size_t piece = out_.Walkable(d_.name, r.name, Surface::Road, r.colour);
        for (size_t i = 1; i < r.points.size(); ++i) {
            // Each stretch runs on past its ends, closing the gap a bend would leave.
            out_.Strip(piece, r.points[i - 1], r.points[i], r.width, y, r.width * 0.5f);
            out_.CentreLine(markings, r.points[i - 1], r.points[i], r.width * 0.5f);
        }
        // However many stretches are drawn, the road joins the network as one edge with all its
        // points.
        out_.roads().AddRoad({r.name, -1, -1, r.points, r.width, r.lanes, r.laneWidth});
    }
}

void DistrictLayout::LayBuilding(const BuildingDef& b) {
    out_.Box(out_.Solid(d_.name, b.name, b.colour), b.rect, 0.0f, b.height);
    if (!b.roof) return;
    const size_t roof = out_.Decor(d_.name, b.name + "_Roof", b.roof->colour, true);
    LowPoly::Gable(out_.mesh(roof), b.rect, b.height, b.roof->height);
}

// The drawn fence is posts and two rails; what collides and cuts the
// navigation mesh is one plain wall per stretch.
void DistrictLayout::LayFence(const FenceDef& f) {
    const size_t drawn = out_.Decor(d_.name, f.name, f.colour, true);
    const size_t solid = out_.Solid(d_.name, f.name + "_Solid", f.colour);
    out_.piece(solid).drawn = false;
    const Rect& r = f.rect;
    // Corner s to corner s + 1 is the edge that sides[s] names, so the two arrays must keep the
    // same order; the remainder below closes the ring.
    const Vector2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const Side sides[4] = {Side::South, Side::East, Side::North, Side::West};
    for (int s = 0; s < 4; ++s) {
        Vector2 a = corners[s], b = corners[(s + 1) % 4];
        if (f.gate && *f.gate == sides[s]) {
            // The gate sits in the middle of its side: 4 m of gate in a 20 m side leaves a stretch
            // of 8 m on either hand.
            Vector2 mid = (a + b) * 0.5f, along = (b - a).normalized() * (f.gateWidth * 0.5f);
            Stretch(drawn, solid, a, mid - along, f.height);
            Stretch(drawn, solid, mid + along, b, f.height);
            continue;
        }
        Stretch(drawn, solid, a, b, f.height);
    }
}

void DistrictLayout::Stretch(size_t drawn, size_t solid, Vector2 a, Vector2 b, float height) {
    const float length = Vector2::Distance(a, b);
    // Besides skipping slivers beside a wide gate, this keeps the post count below at 1 or more,
    // and that count is a divisor.
    if (length < 0.1f) return;
    // Takes the bounds of the two ends, so it suits only stretches along an axis, as a rectangle's
    // sides are. Half a thickness past each end closes the corners.
    auto wall = [&](float thickness) {
        return Rect{{std::min(a.x, b.x) - thickness * 0.5f, std::min(a.y, b.y) - thickness * 0.5f},
                    {std::max(a.x, b.x) + thickness * 0.5f, std::max(a.y, b.y) + thickness * 0.5f}};
    };
    out_.Box(solid, wall(kFenceThickness), 0.0f, height);
    Mesh& m = out_.mesh(drawn);
    const Rect rail = wall(kRail);
    LowPoly::Box(m, rail, height * 0.45f, kRail);
    LowPoly::Box(m, rail, height * 0.85f, kRail);
    // Rounded up, so both ends get a post and no gap exceeds the spacing: 10 m makes 4 gaps of 2.5
    // m and 5 posts.
    const int posts = static_cast<int>(std::ceil(length / kPostSpacing));
    for (int i = 0; i <= posts; ++i) {
        Vector2 at = Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(posts));
        LowPoly::Box(m, Rect::Around(at, {kPost, kPost}), 0.0f, height);
    }
}

void DistrictLayout::LayTrees(const TreesDef& t) {
    const size_t trunks = out_.Solid(d_.name, t.name + "_Trunks", t.trunk);
    const size_t crowns = out_.Decor(d_.name, t.name + "_Crowns", t.crown, true);
    // Rows start half a spacing in, so a rectangle no wider than that gets no trees; the spacing
    // must be above zero for the loops to end.
    for (float z = t.rect.min.y + t.spacing * 0.5f; z < t.rect.max.y; z += t.spacing)
        for (float x = t.rect.min.x + t.spacing * 0.5f; x < t.rect.max.x; x += t.spacing) out_.Tree(trunks, crowns, {x, z});
}

}  // namespace fh::content::level
