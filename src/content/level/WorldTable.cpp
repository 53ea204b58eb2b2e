/*
 * Reads the world's JSON table into plain definitions, checking each value as it is read. Small
 * readers for names, rectangles, ranges and choices are combined into readers for districts, the
 * city and navigation, and Parse calls these from the root. A bad value is reported on its own
 * field through Fail, which leaves by exception, so the code after a check relies on it and no
 * half-read table is returned. Within the city the order matters: blocks and lots are checked
 * against streets read before them.
 */
#include "content/level/WorldTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/data/TableField.h"

namespace fh::content::level {

namespace {

// The world is a few kilometres across; nothing in the table lies beyond this.
constexpr float kFar = 10000.0f;
// Upper limit in metres for buildings, roofs and plots, and for each side of a lot's building.
constexpr float kTall = 500.0f;

// Choice gives the position of the word found, so the words and `kinds` must keep the same order;
// a new surface goes into both at the same place.
Surface ReadSurface(const TableField& f) {
    static constexpr Surface kinds[] = {Surface::Grass, Surface::Pavement, Surface::Road};
    return kinds[f.Choice({"grass", "pavement", "road"})];
}

Side ReadSide(const TableField& f) {
    static constexpr Side sides[] = {Side::North, Side::South, Side::East, Side::West};
    return sides[f.Choice({"north", "south", "east", "west"})];
}

// Only emptiness is checked here; a name used twice passes this point.
std::string ReadName(const TableField& f) {
    std::string name = f.String();
    if (name.empty()) f.Fail("must not be empty");
    return name;
}

// Takes the object that holds "min" and "max" among its other keys, not a field of its own. A
// wrong order is reported on "max".
Rect ReadRect(const TableField& f) {
    Rect r{f["min"].Vec2(-kFar, kFar), f["max"].Vec2(-kFar, kFar)};
    if (!r.Valid()) f["max"].Fail("must lie north-east of min");
    return r;
}

// Equal ends are accepted and give a fixed size: [8, 8] means always 8.
Vector2 ReadRange(const TableField& f, float lo, float hi) {
    Vector2 r = f.Vec2(lo, hi);
    if (r.y < r.x) f.Fail("expected [smallest, largest]");
    return r;
}

PatchDef ReadPatch(const TableField& f) {
    return {ReadName(f["name"]), ReadSurface(f["surface"]), ReadRect(f), f["colour"].Colour(), f.Int("order", 0, 0, 9)};
}

BuildingDef ReadBuilding(const TableField& f) {
    BuildingDef b{ReadName(f["name"]), ReadRect(f), f["height"].Number(0.5f, kTall), f["colour"].Colour(), std::nullopt};
    // Without a "roof" the optional stays empty; with one, both its height and its colour are
    // read.
    if (auto roof = f.Optional("roof")) b.roof = RoofDef{(*roof)["height"].Number(0.1f, kTall), (*roof)["colour"].Colour()};
    return b;
}

FenceDef ReadFence(const TableField& f) {
    FenceDef fence{ReadName(f["name"]), ReadRect(f), f["height"].Number(0.3f, 10.0f), std::nullopt, 0, f["colour"].Colour()};
    // The width is read only when there is a gate; otherwise it stays 0.
    if (auto gate = f.Optional("gate")) {
        fence.gate = ReadSide(*gate);
        fence.gateWidth = f["gateWidth"].Number(1.0f, kFar);
        Vector2 size = fence.rect.size();
        // North and south sides run along x, the other two along z. A 30 by 20 m fence with an
        // east gate is measured against 20 m, and a 20 m gate is refused because it would leave no
        // fence on that side.
        float side = *fence.gate == Side::North || *fence.gate == Side::South ? size.x : size.y;
        if (fence.gateWidth >= side) f["gateWidth"].Fail(fmt::format("is wider than the {} m side", side));
    }
    return fence;
}

// Rows of trees, ground tiles: a table could ask for millions of them.
constexpr double kMostTrees = 10000;
// Both limits are per item: each grove is counted by itself, and the tile limit holds for the
// longer side of the ground.
constexpr double kMostTilesASide = 400;

TreesDef ReadTrees(const TableField& f) {
    TreesDef t{ReadName(f["name"]), ReadRect(f), f["spacing"].Number(2.0f, 100.0f), f["trunk"].Colour(),
               f["crown"].Colour()};
    const Vector2 size = t.rect.size();
    // Part spacings count as whole ones: 100 by 45 m at 10 m spacing gives 10 * 5 = 50 trees.
    const double count = std::ceil(size.x / t.spacing) * std::ceil(size.y / t.spacing);
    if (count > kMostTrees) f["spacing"].Fail(fmt::format("plants {} trees; at most {}", count, kMostTrees));
    return t;
}

RoadDef ReadRoad(const TableField& f) {
    RoadDef r{ReadName(f["name"]), f["width"].Number(2.0f, 40.0f), f["lanes"].Int(1, 4), f["laneWidth"].Number(1.0f, 6.0f),
              f["colour"].Colour(), {}};
    // `lanes` counts one direction, hence the 2: two lanes of 3.5 m need a road at least 2 * 2 *
    // 3.5 = 14 m wide. An exact fit is accepted.
    if (2.0f * static_cast<float>(r.lanes) * r.laneWidth > r.width) f["laneWidth"].Fail("the lanes are wider than the road");
    for (const TableField& p : f["points"].Items(2)) r.points.push_back(p.Vec2(-kFar, kFar));
    // Segments under a metre are refused, which also rules out ones of no length and no direction.
    // Only neighbours are compared, so a road may come back to an earlier point.
    for (size_t i = 1; i < r.points.size(); ++i)
        if (Vector2::Distance(r.points[i - 1], r.points[i]) < 1.0f)
            f["points"].Items()[i].Fail("lies on the point before it");
    return r;
}

AnchorDef ReadAnchor(const TableField& f) {
    // The field's path is kept so that a later layout error can still name the place in the table.
    return {ReadName(f["name"]), f["at"].Vec2(-kFar, kFar), f["yaw"].Number(-360.0f, 360.0f), f.path()};
}

// A missing key gives an empty list, so a district names only the kinds of things it has. Items
// keep their table order.
template <class T, class Read>
std::vector<T> ReadList(const TableField& f, std::string_view key, Read read) {
    std::vector<T> out;
    if (auto list = f.Optional(key))
        for (const TableField& item : list->Items()) out.push_back(read(item));
    return out;
}

DistrictDef ReadDistrict(const TableField& f) {
    DistrictDef d;
    d.name = ReadName(f["name"]);
    d.patches = ReadList<PatchDef>(f, "patches", ReadPatch);
    d.buildings = ReadList<BuildingDef>(f, "buildings", ReadBuilding);
    d.fences = ReadList<FenceDef>(f, "fences", ReadFence);
    d.water = ReadList<WaterDef>(f, "water", [](const TableField& w) {
        return WaterDef{ReadName(w["name"]), ReadRect(w), w["colour"].Colour()};
    });
    d.trees = ReadList<TreesDef>(f, "trees", ReadTrees);
    d.roads = ReadList<RoadDef>(f, "roads", ReadRoad);
    d.anchors = ReadList<AnchorDef>(f, "anchors", ReadAnchor);
    return d;
}

// Strictly rising values are required, since block i is taken to lie between line i and line i +
// 1; a repeated street is refused too.
std::vector<float> ReadStreets(const TableField& f) {
    std::vector<float> lines;
    std::vector<TableField> items = f.Items(2);
    for (const TableField& item : items) {
        float v = item.Number(-kFar, kFar);
        if (!lines.empty() && v <= lines.back()) item.Fail("streets must be listed west to east (south to north)");
        lines.push_back(v);
    }
    return lines;
}

// Frontage, depth and height are [smallest, largest] pairs, while setback and gap are single
// values that may be 0.
PlotStyle ReadPlots(const TableField& f) {
    PlotStyle p;
    p.frontage = ReadRange(f["frontage"], 4.0f, 200.0f);
    p.depth = ReadRange(f["depth"], 4.0f, 200.0f);
    p.height = ReadRange(f["height"], 2.0f, kTall);
    p.setback = f["setback"].Number(0.0f, 50.0f);
    p.gap = f["gap"].Number(0.0f, 50.0f);
    for (const TableField& c : f["colours"].Items(1)) p.colours.push_back(c.Colour());
    return p;
}

// Indexes into the grid are checked here, once: nothing later indexes past it.
void ReadBlockCell(const TableField& f, const CityDef& city, int& column, int& row) {
    // The streets must already be in `city`, because its columns and rows set the ranges here.
    // Five lines along x make four columns, numbered 0 to 3.
    std::vector<TableField> cell = f["block"].Items();
    if (cell.size() != 2) f["block"].Fail("expected [column, row]");
    column = cell[0].Int(0, city.columns() - 1);
    row = cell[1].Int(0, city.rows() - 1);
}

LotDef ReadLot(const TableField& f, const CityDef& city) {
    LotDef lot;
    lot.name = ReadName(f["name"]);
    lot.anchor = ReadName(f["anchor"]);
    ReadBlockCell(f, city, lot.column, lot.row);
    lot.side = ReadSide(f["side"]);
    // A fraction from 0 to 1, not metres, so it stays valid when the streets are moved.
    lot.at = f["at"].Number(0.0f, 1.0f);
    lot.size = f["size"].Vec2(2.0f, 500.0f);
    lot.surface = ReadSurface(f["surface"]);
    lot.colour = f["colour"].Colour();
    // A lot without a building is allowed; size and colour then keep their defaults.
    if (auto b = f.Optional("building")) {
        lot.building = (*b)["size"].Vec3(1.0f, kTall);
        lot.buildingColour = (*b)["colour"].Colour();
    }
    // Kept for layout errors found later, such as a lot too wide for its block.
    lot.field = f.path();
    return lot;
}

BlockDef ReadBlock(const TableField& f, const CityDef& city) {
    BlockDef b;
    b.kind = f["kind"].Choice({"plaza", "park"}) == 0 ? BlockDef::Kind::Plaza : BlockDef::Kind::Park;
    ReadBlockCell(f, city, b.column, b.row);
    b.anchor = ReadName(f["anchor"]);
    b.anchorOffset = f["anchorOffset"].Vec2(-500.0f, 500.0f);
    b.anchorYaw = f["anchorYaw"].Number(-360.0f, 360.0f);
    b.colour = f["colour"].Colour();
    b.field = f.path();
    // A plaza ends here: the park's fields are neither read nor checked for it, and keep their
    // defaults.
    if (b.kind == BlockDef::Kind::Plaza) {
        b.monument = f["monument"].Vec3(0.5f, 100.0f);
        b.monumentColour = f["monumentColour"].Colour();
        return b;
    }
    b.pathWidth = f["pathWidth"].Number(2.0f, 30.0f);
    b.pathColour = f["pathColour"].Colour();
    b.meadow = f["meadow"].Vec2(4.0f, 500.0f);
    b.meadowColour = f["meadowColour"].Colour();
    b.treeSpacing = f["treeSpacing"].Number(3.0f, 100.0f);
    // Takes the longer side, measured from street line to street line, for both directions, so the
    // count errs on the high side. A 120 by 90 m block at 10 m spacing counts as 12 * 12 = 144.
    // The + 1 stays in range because ReadBlockCell has limited column and row.
    const float side = std::max(city.streetsX[static_cast<size_t>(b.column) + 1] - city.streetsX[static_cast<size_t>(b.column)],
                                city.streetsZ[static_cast<size_t>(b.row) + 1] - city.streetsZ[static_cast<size_t>(b.row)]);
    if (std::pow(std::ceil(side / b.treeSpacing), 2.0) > kMostTrees)
        f["treeSpacing"].Fail(fmt::format("plants more than {} trees", kMostTrees));
    b.trunk = f["trunk"].Colour();
    b.crown = f["crown"].Colour();
    return b;
}

CityDef ReadCity(const TableField& f) {
    CityDef c;
    c.streetsX = ReadStreets(f["streetsX"]);
    c.streetsZ = ReadStreets(f["streetsZ"]);
    c.roadWidth = f["roadWidth"].Number(4.0f, 40.0f);
    c.lanes = f["lanes"].Int(1, 4);
    c.laneWidth = f["laneWidth"].Number(1.0f, 6.0f);
    // The same rule as for country roads: lanes are counted per direction, and an exact fit
    // passes.
    if (2.0f * static_cast<float>(c.lanes) * c.laneWidth > c.roadWidth) f["laneWidth"].Fail("the lanes are wider than the road");
    c.pavementWidth = f["pavementWidth"].Number(1.0f, 20.0f);
    c.roadColour = f["roadColour"].Colour();
    c.pavementColour = f["pavementColour"].Colour();
    // A block must keep room inside its pavements.
    const float street = c.roadWidth + 2.0f * c.pavementWidth + 10.0f;
    // With a 12 m road and 3 m pavements, streets must lie at least 12 + 6 + 10 = 28 m apart.
    // ReadStreets adds one line per item, so index i also finds the field to blame, the later
    // street of the pair.
    for (auto [lines, key] : {std::pair{&c.streetsX, "streetsX"}, std::pair{&c.streetsZ, "streetsZ"}})
        for (size_t i = 1; i < lines->size(); ++i)
            if ((*lines)[i] - (*lines)[i - 1] < street)
                f[key].Items()[i].Fail(fmt::format("is closer than {} m to the street before it", street));
    c.plots = ReadPlots(f["plots"]);
    // Has to follow the streets: the cell ranges and the park's tree count are worked out from
    // them.
    for (const TableField& b : f["blocks"].Items()) c.blocks.push_back(ReadBlock(b, c));
    for (const TableField& l : f["lots"].Items()) c.lots.push_back(ReadLot(l, c));
    return c;
}

NavPartition ReadPartition(const TableField& f) {
    // Matched by position to the words below, as in ReadSurface.
    static constexpr NavPartition kinds[] = {NavPartition::Watershed, NavPartition::Monotone, NavPartition::Layers};
    return kinds[f.Choice({"watershed", "monotone", "layers"})];
}

// Ranges as Recast and Detour accept them (NavMeshSettings::Checked): the table
// is refused rather than silently corrected.
NavMeshSettings ReadNavigation(const TableField& f) {
    NavMeshSettings s;
    s.cellSize = f["cellSize"].Number(0.05f, 5.0f);
    s.cellHeight = f["cellHeight"].Number(0.02f, 5.0f);
    s.agentRadius = f["agentRadius"].Number(0.0f, 20.0f);
    // The lower limit depends on cellHeight, which must therefore be read first: cells 0.2 m high
    // need an agent of at least 0.6 m.
    s.agentHeight = f["agentHeight"].Number(s.cellHeight * 3.0f, 100.0f);
    s.agentMaxClimb = f["agentMaxClimb"].Number(0.0f, 50.0f);
    s.agentMaxSlope = f["agentMaxSlope"].Number(0.0f, 89.0f);
    s.tileSize = f["tileSize"].Int(16, 1024);
    s.edgeMaxLength = f["edgeMaxLength"].Number(0.0f, 1000.0f);
    s.edgeMaxError = f["edgeMaxError"].Number(0.1f, 10.0f);
    s.minRegionSize = f["minRegionSize"].Int(0, 150);
    s.mergeRegionSize = f["mergeRegionSize"].Int(0, 150);
    s.detailSampleDistance = f["detailSampleDistance"].Number(0.9f, 100.0f);
    s.detailSampleMaxError = f["detailSampleMaxError"].Number(0.0f, 100.0f);
    s.partition = ReadPartition(f["partition"]);
    s.maxSearchNodes = f["maxSearchNodes"].Int(64, 65535);
    s.maxPathPolygons = f["maxPathPolygons"].Int(16, 65536);
    return s;
}

// The baked navmesh lives in the data folder under this name and nowhere else.
std::string ReadFileName(const TableField& f) {
    std::string name = ReadName(f);
    // Separators and colons are refused, as are the two directory names, so "nav/city.bin" fails
    // while "city.bin" passes.
    bool plain = name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
    if (!plain) f.Fail(fmt::format("\"{}\" must be a plain file name", name));
    return name;
}

}  // namespace

WorldTable WorldTable::Parse(std::string_view text, std::string_view tableName) {
    nlohmann::json json = TableField::Parse(text, tableName);
    TableField root(json, tableName);
    WorldTable t;
    t.name = std::string(tableName);
    // The range is that of a non-negative 32-bit int, so the cast to unsigned keeps the value.
    t.seed = static_cast<uint64_t>(root["seed"].Int(0, 2147483647));
    TableField ground = root["ground"];
    t.ground = {ReadRect(ground), ground["tile"].Number(5.0f, 1000.0f), ground["colour"].Colour()};
    const Vector2 size = t.ground.rect.size();
    // The longer side decides: 4000 m of ground with 10 m tiles makes exactly 400 and passes,
    // while 9 m tiles make about 444 and are refused.
    if (std::max(size.x, size.y) / t.ground.tile > kMostTilesASide)
        ground["tile"].Fail(fmt::format("makes more than {} tiles a side", kMostTilesASide));
    TableField nav = root["navigation"];
    t.navigation = ReadNavigation(nav);
    // Stored beside the settings rather than in them, though the table keeps both under
    // "navigation".
    t.bakedFile = ReadFileName(nav["bakedFile"]);
    t.markingColour = root["markingColour"].Colour();
    for (const TableField& d : root["districts"].Items(1)) t.districts.push_back(ReadDistrict(d));
    t.city = ReadCity(root["city"]);
    return t;
}

}  // namespace fh::content::level
