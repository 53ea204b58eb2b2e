/*
 * Turns a city's street lines into ground pieces, road edges, buildings, trees and anchors, all
 * handed to one LayoutWriter. Lay runs the steps in a fixed order: roads and pavements, then
 * plazas and parks, which claim their blocks in special_, then lots, which record their rectangles
 * in reserved_, and last the generated plots, which depend on both records. A side of a block is
 * worked out once as a SideFrame, so lots and plots use the same sums on all four sides. A fault
 * in the table ends the run as a TableError from the step that meets it.
 */
#include "content/level/CityGrid.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/data/TableField.h"
#include "content/level/LowPoly.h"

namespace fh::content::level {

namespace {

constexpr const char* kGroup = "City";
// Trees keep this far from paths and the meadow, so none stands on the navmesh.
constexpr float kTreeClearance = 3.0f;
// A lot's building stands this far behind the forecourt.
constexpr float kLotBuildingGap = 1.0f;

// The generated buildings' random choices: SplitMix64, seeded per block, so a
// block looks the same whatever the table says about the other blocks.
class BlockRandom {
public:
    explicit BlockRandom(uint64_t seed) : state_(seed) {}
    // The state advances by a constant and a copy of it is scrambled, so the sequence depends on
    // the seed alone; the sums wrap, as unsigned arithmetic does by definition.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the fraction runs from 0 to just
    // under 1: a range of {4, 8} with a fraction of 0.5 gives 6.
    float Range(Vector2 r) { return r.x + (r.y - r.x) * static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    // The count must not be zero, since it is the divisor; the result is 0 to count - 1.
    size_t Index(size_t count) { return static_cast<size_t>(Next() % count); }

private:
    uint64_t state_;
};

}  // namespace

// The city and the writer are held by reference and the table's name as a view, so all three must
// outlive the grid.
CityGrid::CityGrid(const CityDef& city, uint64_t seed, Color marking, std::string_view table, LayoutWriter& out)
    : city_(city), seed_(seed), marking_(marking), table_(table), out_(out) {}

void CityGrid::Fail(const std::string& field, const std::string& what) const {
    throw TableError(fmt::format("{}: {}: {}", table_, field, what));
}

// Street lines are the roads' centres, so a block lies half a road in from the lines on either
// side: lines at 0 and 100 with 10 m roads give 5 to 95. Line c + 1 is read unchecked, so the
// column and row must name a real block.
Rect CityGrid::OuterOf(const CityDef& city, int column, int row) {
    const float h = city.roadWidth * 0.5f;
    const auto c = static_cast<size_t>(column), r = static_cast<size_t>(row);
    return {{city.streetsX[c] + h, city.streetsZ[r] + h}, {city.streetsX[c + 1] - h, city.streetsZ[r + 1] - h}};
}

Rect CityGrid::InnerOf(const CityDef& city, int column, int row) {
    return OuterOf(city, column, row).Grown(-city.pavementWidth);
}

Rect CityGrid::Outer(int column, int row) const { return OuterOf(city_, column, row); }

Rect CityGrid::Inner(int column, int row) const { return InnerOf(city_, column, row); }

// The inward axis points to smaller coordinates on the north and east sides, so the corners are
// sorted here to keep min below max.
Rect CityGrid::SideFrame::Part(float a0, float a1, float i0, float i1) const {
    Vector2 p = Point(a0, i0), q = Point(a1, i1);
    return {{std::min(p.x, q.x), std::min(p.y, q.y)}, {std::max(p.x, q.x), std::max(p.y, q.y)}};
}

// Length and depth trade places on the west and east sides, which run along z. `along` points to
// greater x or z on every side and only `inward` changes sign, so opposite sides measure from the
// same end.
CityGrid::SideFrame CityGrid::FrameOf(const Rect& inner, Side side) {
    const Vector2 size = inner.size();
    switch (side) {
        case Side::South:
            return {inner.min, {1, 0}, {0, 1}, size.x, size.y};
        case Side::North:
            return {{inner.min.x, inner.max.y}, {1, 0}, {0, -1}, size.x, size.y};
        case Side::West:
            return {inner.min, {0, 1}, {1, 0}, size.y, size.x};
        case Side::East:
            break;
    }
    return {{inner.max.x, inner.min.y}, {0, 1}, {-1, 0}, size.y, size.x};
}

// A vehicle parked on a lot faces the street it came from.
float CityGrid::OutwardYaw(Side side) {
    // Yaw 0 looks along +z, which is north here, and grows towards +x, so east is 90.
    switch (side) {
        case Side::North:
            return 0.0f;
        case Side::East:
            return 90.0f;
        case Side::South:
            return 180.0f;
        case Side::West:
            break;
    }
    return 270.0f;
}

void CityGrid::Lay() {
    const size_t blocks = static_cast<size_t>(city_.columns() * city_.rows());
    // Both records are sized before any step indexes them by block, and start empty again if Lay
    // is called twice.
    special_.assign(blocks, nullptr);
    reserved_.assign(blocks, {});
    markings_ = out_.Decor(kGroup, "CityMarkings", marking_);
    LayRoads();
    LayPavements();
    for (const BlockDef& b : city_.blocks) {
        // A reference to the slot, so that one lookup serves both the test for a second claim and
        // the claim itself.
        const BlockDef*& slot = special_[BlockIndex(b.column, b.row)];
        if (slot) Fail(b.field, fmt::format("block [{}, {}] is given twice", b.column, b.row));
        slot = &b;
        if (b.kind == BlockDef::Kind::Plaza)
            LayPlaza(b);
        else
            LayPark(b);
    }
    // Lots wait until every plaza and park has claimed its block, because LayLot refuses a claimed
    // one.
    for (const LotDef& lot : city_.lots) LayLot(lot);
    // Generated buildings fill what is left, so they come when reserved_ holds all the lots.
    for (int row = 0; row < city_.rows(); ++row)
        for (int column = 0; column < city_.columns(); ++column)
            if (!special_[BlockIndex(column, row)]) LayPlots(column, row);
}

// Each crossing lays its own square and then the roads to its next neighbours east and north, if
// it has them. Three x lines and two z lines give 6 squares, 4 east-west roads and 3 north-south
// ones.
void CityGrid::LayRoads() {
    const size_t roads = out_.Walkable(kGroup, "CityRoads", Surface::Road, city_.roadColour);
    const float y = SurfaceHeight::Of(Surface::Road);
    const float h = city_.roadWidth * 0.5f;
    const auto& xs = city_.streetsX;
    const auto& zs = city_.streetsZ;
    // The network edge runs between the crossings' centres, so edges that meet there share an end
    // point exactly, although the flat pieces stop at the square.
    auto road = [&](std::string name, Vector2 a, Vector2 b) {
        out_.roads().AddRoad({std::move(name), -1, -1, {a, b}, city_.roadWidth, city_.lanes, city_.laneWidth});
        out_.CentreLine(markings_, a, b, h + city_.pavementWidth);
    };
    for (size_t j = 0; j < zs.size(); ++j)
        for (size_t i = 0; i < xs.size(); ++i) {
            out_.Flat(roads, Rect::Around({xs[i], zs[j]}, {city_.roadWidth, city_.roadWidth}), y);
            if (i + 1 < xs.size()) {
                // Starts and ends half a road from the centres, flush with the squares, so that
                // pieces at one height do not overlap.
                out_.Flat(roads, {{xs[i] + h, zs[j] - h}, {xs[i + 1] - h, zs[j] + h}}, y);
                road(fmt::format("CityEastWest{}_{}", j, i), {xs[i], zs[j]}, {xs[i + 1], zs[j]});
            }
            if (j + 1 < zs.size()) {
                out_.Flat(roads, {{xs[i] - h, zs[j] + h}, {xs[i] + h, zs[j + 1] - h}}, y);
                road(fmt::format("CityNorthSouth{}_{}", i, j), {xs[i], zs[j]}, {xs[i], zs[j + 1]});
            }
        }
}

void CityGrid::LayPavements() {
    const size_t pavements = out_.Walkable(kGroup, "CityPavements", Surface::Pavement, city_.pavementColour);
    const float y = SurfaceHeight::Of(Surface::Pavement);
    const float p = city_.pavementWidth;
    for (int row = 0; row < city_.rows(); ++row)
        for (int column = 0; column < city_.columns(); ++column) {
            const Rect o = Outer(column, row);
            // The south and north strips take the corners and the other two fit between them, so
            // nothing is laid twice: on a 90 m block with 3 m pavements the side strips are 84 m
            // long.
            out_.Flat(pavements, {o.min, {o.max.x, o.min.y + p}}, y);
            out_.Flat(pavements, {{o.min.x, o.max.y - p}, o.max}, y);
            out_.Flat(pavements, {{o.min.x, o.min.y + p}, {o.min.x + p, o.max.y - p}}, y);
            out_.Flat(pavements, {{o.max.x - p, o.min.y + p}, {o.max.x, o.max.y - p}}, y);
        }
}

void CityGrid::LayPlaza(const BlockDef& b) {
    const Rect inner = Inner(b.column, b.row);
    const float y = SurfaceHeight::Of(Surface::Pavement);
    const size_t plaza = out_.Walkable(kGroup, "Plaza_" + b.anchor, Surface::Pavement, b.colour);
    out_.Flat(plaza, inner, y);
    const size_t monument = out_.Solid(kGroup, "Monument_" + b.anchor, b.monumentColour);
    const Rect foot = Rect::Around(inner.centre(), {b.monument.x, b.monument.z});
    // Two opposite corners are enough to test a rectangle; the negative growth asks for a metre of
    // free plaza round the monument.
    if (!inner.Grown(-1.0f).Contains(foot.min) || !inner.Grown(-1.0f).Contains(foot.max))
        Fail(b.field + ".monument", "does not fit in its block");
    out_.Box(monument, foot, y, b.monument.y);
    // The offset is added along the world's axes; the yaw does not turn it.
    out_.Anchor({b.anchor, inner.centre() + b.anchorOffset, b.anchorYaw, b.field});
}

void CityGrid::LayPark(const BlockDef& b) {
    const Rect inner = Inner(b.column, b.row);
    const Vector2 c = inner.centre();
    const Rect meadowRect = Rect::Around(c, b.meadow);
    if (!inner.Grown(-b.pathWidth).Contains(meadowRect.min) || !inner.Grown(-b.pathWidth).Contains(meadowRect.max))
        Fail(b.field + ".meadow", "does not fit in its block");
    const size_t lawn = out_.Lawn(kGroup, "Park_" + b.anchor + "_Lawn", b.colour);
    // The lawn is one sheet under the paths and the meadow as well, so the layers are told apart
    // by height: order 1 here, 2 for the meadow.
    LowPoly::Flat(out_.mesh(lawn), inner, SurfaceHeight::Of(Surface::Grass, 1));
    const size_t paths = out_.Walkable(kGroup, "Park_" + b.anchor + "_Paths", Surface::Pavement, b.pathColour);
    const float py = SurfaceHeight::Of(Surface::Pavement);
    const float w = b.pathWidth * 0.5f;
    out_.Flat(paths, {{inner.min.x, c.y - w}, {inner.max.x, c.y + w}}, py);
    // The second path comes in two halves that stop at the edges of the first, so the middle is
    // not laid twice.
    out_.Flat(paths, {{c.x - w, inner.min.y}, {c.x + w, c.y - w}}, py);
    out_.Flat(paths, {{c.x - w, c.y + w}, {c.x + w, inner.max.y}}, py);
    const size_t meadow = out_.Walkable(kGroup, "Park_" + b.anchor + "_Meadow", Surface::Grass, b.meadowColour);
    out_.Flat(meadow, meadowRect, SurfaceHeight::Of(Surface::Grass, 2));

    const size_t trunks = out_.Solid(kGroup, "Park_" + b.anchor + "_Trunks", b.trunk);
    const size_t crowns = out_.Decor(kGroup, "Park_" + b.anchor + "_Crowns", b.crown, true);
    const Rect keepOut = meadowRect.Grown(kTreeClearance);
    // Measured to the trunk, so half a crown is added to keep the crown's edge clear too: a 4 m
    // path and a 3 m crown would give 2 + 3 + 1.5 = 6.5 m.
    const float clear = w + kTreeClearance + LayoutWriter::kCrownWidth * 0.5f;
    // The grid starts half a spacing in from the edge: 8 m spacing on an 84 m side gives 10 trees,
    // at 4, 12 and so on to 76. The spacing must be above zero or the loops would not end.
    for (float z = inner.min.y + b.treeSpacing * 0.5f; z < inner.max.y; z += b.treeSpacing)
        for (float x = inner.min.x + b.treeSpacing * 0.5f; x < inner.max.x; x += b.treeSpacing) {
            const Vector2 at{x, z};
            if (keepOut.Contains(at) || std::fabs(x - c.x) < clear || std::fabs(z - c.y) < clear) continue;
            out_.Tree(trunks, crowns, at);
        }
    out_.Anchor({b.anchor, c + b.anchorOffset, b.anchorYaw, b.field});
}

void CityGrid::LayLot(const LotDef& lot) {
    if (special_[BlockIndex(lot.column, lot.row)])
        Fail(lot.field + ".block", fmt::format("block [{}, {}] is a plaza or a park", lot.column, lot.row));
    const SideFrame frame = FrameOf(Inner(lot.column, lot.row), lot.side);
    const float frontage = lot.size.x, depth = lot.size.y;
    const float buildingDepth = lot.building ? lot.building->z + kLotBuildingGap : 0.0f;
    if (frontage > frame.length) Fail(lot.field + ".size", fmt::format("is wider than the block's {} m side", frame.length));
    // Half the block is the limit, so lots on opposite sides cannot meet. A 12 m forecourt with a
    // 10 m building and its 1 m gap needs 23 m, hence a block at least 46 m deep.
    if (depth + buildingDepth > frame.depth * 0.5f)
        Fail(lot.field + ".size", fmt::format("reaches past the middle of the block ({} m deep)", frame.depth));
    if (lot.building && lot.building->x > frame.length)
        Fail(lot.field + ".building.size", fmt::format("is wider than the block's {} m side", frame.length));
    // lot.at is a share of the side, and the clamp slides the lot back until it fits: 0.95 of an
    // 80 m side is 76, which a 20 m frontage pulls back to 70. The width check must come first, as
    // std::clamp needs its bounds in order.
    const float a = std::clamp(lot.at * frame.length, frontage * 0.5f, frame.length - frontage * 0.5f);
    const Rect forecourt = frame.Part(a - frontage * 0.5f, a + frontage * 0.5f, 0.0f, depth);
    auto& reserved = reserved_[BlockIndex(lot.column, lot.row)];
    for (const Rect& r : reserved)
        if (r.Overlaps(forecourt)) Fail(lot.field, "overlaps another lot of its block");
    reserved.push_back(forecourt);

    const size_t piece = out_.Walkable(kGroup, "Lot_" + lot.name, lot.surface, lot.colour);
    out_.Flat(piece, forecourt, SurfaceHeight::Of(lot.surface, 1));
    out_.Anchor({lot.anchor, frame.Point(a, depth * 0.5f), OutwardYaw(lot.side), lot.field});
    if (!lot.building) return;
    const float half = lot.building->x * 0.5f;
    // This is the building's middle. It may be wider than its forecourt, so it is clamped on its
    // own and can sit off the lot's centre near a corner.
    const float from = std::clamp(a, half, frame.length - half);
    const Rect foot = frame.Part(from - half, from + half, depth + kLotBuildingGap, depth + buildingDepth);
    // The lot's own forecourt is already in the list; the gap behind it keeps the building clear
    // of that entry.
    for (const Rect& r : reserved)
        if (r.Overlaps(foot)) Fail(lot.field + ".building", "overlaps another lot of its block");
    const size_t building = out_.Solid(kGroup, "Lot_" + lot.name + "_Building", lot.buildingColour);
    out_.Box(building, foot, 0.0f, lot.building->y);
    reserved.push_back(foot);
}

void CityGrid::LayPlots(int column, int row) {
    const PlotStyle& style = city_.plots;
    const Rect inner = Inner(column, row);
    const auto& reserved = reserved_[BlockIndex(column, row)];
    // The index plus one keeps the factor from being zero, so block 0 does not simply run on the
    // bare seed.
    BlockRandom random(seed_ ^ (0x51ed2701ull * static_cast<uint64_t>(BlockIndex(column, row) + 1)));
    std::map<size_t, size_t> byColour;  // colour index -> piece
    for (Side side : {Side::South, Side::North, Side::West, Side::East}) {
        const SideFrame frame = FrameOf(inner, side);
        // East and west rows stop short of the corners the north and south rows fill.
        const bool across = side == Side::West || side == Side::East;
        // With a setback of 2, a greatest depth of 12 and a gap of 3, these rows start 17 m in and
        // end 17 m before the far corner.
        const float start = across ? style.setback + style.depth.y + style.gap : 0.0f;
        const float end = frame.length - start;
        // Stops a metre short of the block's middle, so buildings of opposite rows stay at least
        // two metres apart.
        const float maxDepth = frame.depth * 0.5f - style.setback - 1.0f;
        for (float a = start;;) {
            // All four values are drawn before any is tested, so a plot that a lot later blocks
            // uses up the same draws and the rest of the block looks the same.
            float frontage = std::min(random.Range(style.frontage), end - a);
            const float depth = std::min(random.Range(style.depth), maxDepth);
            const float height = random.Range(style.height);
            const size_t colour = random.Index(style.colours.size());
            // Ends the row when the remainder is too narrow: with frontages from 10 m and 7 m
            // left, the cut to 7 falls below 10. A block too shallow for any depth ends here at
            // once.
            if (frontage < style.frontage.x || depth <= 0) break;
            const Rect foot = frame.Part(a, a + frontage, style.setback, style.setback + depth);
            // Moves on before the test below, so a blocked plot is passed over and not tried again
            // in the same spot.
            a += frontage + style.gap;
            const bool free = std::none_of(reserved.begin(), reserved.end(),
                                           [&](const Rect& r) { return r.Grown(style.gap).Overlaps(foot); });
            if (!free) continue;
            // Buildings of one colour share a piece within the block, made when the colour first
            // turns up; later ones only add a box.
            auto [it, fresh] = byColour.try_emplace(colour, 0);
            if (fresh)
                it->second = out_.Solid(kGroup, fmt::format("Block{}_{}_Buildings{}", column, row, colour),
                                        style.colours[colour]);
            out_.Box(it->second, foot, 0.0f, height);
        }
    }
}

}  // namespace fh::content::level
