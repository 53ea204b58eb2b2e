#pragma once
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "content/level/LayoutWriter.h"
#include "content/level/Rect.h"
#include "content/level/WorldTable.h"

namespace fh::content::level {

// Lays out the city from its street lines: a junction where two streets cross,
// a two-way road between neighbouring junctions (an edge of the road network),
// a pavement round every block, and in each block either its plaza or park or
// the named lots and a row of generated buildings along its pavement.
class CityGrid {
public:
    CityGrid(const CityDef& city, uint64_t seed, Color marking, std::string_view table, LayoutWriter& out);
    // Throws TableError for a lot or block the grid cannot hold.
    void Lay();

    // The part of a block inside its pavements (column, row as in the table).
    Rect Inner(int column, int row) const;
    Rect Outer(int column, int row) const;  // inside the roads
    // The same for a city that is not laid out here (its pavements' walkers).
    static Rect OuterOf(const CityDef& city, int column, int row);
    static Rect InnerOf(const CityDef& city, int column, int row);

private:
    // One side of a block's inner rectangle, seen from the street: `along` runs
    // the length of the side, `inward` into the block.
    struct SideFrame {
        Vector2 origin, along, inward;
        float length = 0, depth = 0;
        Vector2 Point(float a, float i) const { return origin + along * a + inward * i; }
        Rect Part(float a0, float a1, float i0, float i1) const;
    };
    static SideFrame FrameOf(const Rect& inner, Side side);
    static float OutwardYaw(Side side);

    void LayRoads();
    void LayPavements();
    void LayPlaza(const BlockDef& block);
    void LayPark(const BlockDef& block);
    void LayLot(const LotDef& lot);
    void LayPlots(int column, int row);
    size_t BlockIndex(int column, int row) const { return static_cast<size_t>(row * city_.columns() + column); }
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;

    const CityDef& city_;
    uint64_t seed_;
    Color marking_;
    std::string_view table_;
    LayoutWriter& out_;
    size_t markings_ = 0;
    std::vector<const BlockDef*> special_;      // per block: its plaza or park, if any
    std::vector<std::vector<Rect>> reserved_;  // per block: where lots keep plots away
};

}  // namespace fh::content::level
