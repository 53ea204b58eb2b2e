#pragma once
#include "content/level/LayoutWriter.h"
#include "content/level/WorldTable.h"

namespace fh::content::level {

// Lays out a district outside the city grid (the farm, the country, the
// harbour) as its table lists it: walkable patches, roads along their centre
// lines (each an edge of the road network), water, buildings with their roofs,
// fences with their gates, rows of trees and the named places.
class DistrictLayout {
public:
    DistrictLayout(const DistrictDef& district, Color marking, LayoutWriter& out)
        : d_(district), marking_(marking), out_(out) {}

    void Lay();

private:
    void LayRoads();
    void LayBuilding(const BuildingDef& b);
    void LayFence(const FenceDef& f);
    void Stretch(size_t drawn, size_t solid, Vector2 a, Vector2 b, float height);
    void LayTrees(const TreesDef& t);

    const DistrictDef& d_;
    Color marking_;
    LayoutWriter& out_;
};

}  // namespace fh::content::level
