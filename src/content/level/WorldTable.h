#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/Rect.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshSettings.h"

namespace fh::content::level {

// What a flat piece of the world is made of: it decides the physics layer, the
// navigation area and how high the piece lies over the terrain.
enum class Surface { Grass, Pavement, Road };
// A side of a city block or a fenced rectangle.
enum class Side { North, South, East, West };

struct PatchDef {
    std::string name;
    Surface surface = Surface::Grass;
    Rect rect;
    Color colour;
    int order = 0;  // drawn over patches of the same surface with a lower order
};

struct RoofDef {
    float height = 0;
    Color colour;
};

struct BuildingDef {
    std::string name;
    Rect rect;
    float height = 0;
    Color colour;
    std::optional<RoofDef> roof;  // a gable along the longer side
};

struct FenceDef {
    std::string name;
    Rect rect;
    float height = 0;
    std::optional<Side> gate;  // an opening in the middle of that side
    float gateWidth = 0;
    Color colour;
};

struct WaterDef {
    std::string name;
    Rect rect;
    Color colour;
};

struct TreesDef {
    std::string name;
    Rect rect;
    float spacing = 0;
    Color trunk, crown;
};

// A road as its centre line; `lanes` in each direction, right-hand traffic.
struct RoadDef {
    std::string name;
    float width = 0;
    int lanes = 1;
    float laneWidth = 0;
    Color colour;
    std::vector<Vector2> points;
};

struct AnchorDef {
    std::string name;
    Vector2 at;
    float yaw = 0;
    std::string field;  // where the table gave it, for messages
};

// A named part of the open world outside the city grid (the farm, the country).
struct DistrictDef {
    std::string name;
    std::vector<PatchDef> patches;
    std::vector<BuildingDef> buildings;
    std::vector<FenceDef> fences;
    std::vector<WaterDef> water;
    std::vector<TreesDef> trees;
    std::vector<RoadDef> roads;
    std::vector<AnchorDef> anchors;
};

// The buildings generated along every ordinary block's pavement.
struct PlotStyle {
    Vector2 frontage;  // min, max metres along the street
    Vector2 depth;     // min, max metres into the block
    Vector2 height;    // min, max metres
    float setback = 0;
    float gap = 0;
    std::vector<Color> colours;
};

// A forecourt on one side of a block with the place's building behind it.
struct LotDef {
    std::string name;
    std::string anchor;
    int column = 0, row = 0;
    Side side = Side::South;
    float at = 0.5f;   // 0..1 along the side
    Vector2 size;      // frontage, depth
    Surface surface = Surface::Road;
    Color colour;
    std::optional<Vector3> building;  // width, height, depth
    Color buildingColour;
    std::string field;
};

// A whole block given over to a plaza or a park.
struct BlockDef {
    enum class Kind { Plaza, Park };
    Kind kind = Kind::Plaza;
    int column = 0, row = 0;
    std::string anchor;
    Vector2 anchorOffset;  // from the block's centre
    float anchorYaw = 0;
    Color colour;
    // Plaza: a monument in the middle. Park: paths to a meadow, trees around it.
    Vector3 monument;
    Color monumentColour;
    float pathWidth = 0;
    Vector2 meadow;
    Color meadowColour, pathColour;
    float treeSpacing = 0;
    Color trunk, crown;
    std::string field;
};

struct CityDef {
    std::vector<float> streetsX, streetsZ;  // centre lines, west to east and south to north
    float roadWidth = 0;
    int lanes = 1;
    float laneWidth = 0;
    float pavementWidth = 0;
    Color roadColour, pavementColour;
    PlotStyle plots;
    std::vector<BlockDef> blocks;
    std::vector<LotDef> lots;
    int columns() const { return static_cast<int>(streetsX.size()) - 1; }
    int rows() const { return static_cast<int>(streetsZ.size()) - 1; }
};

struct GroundDef {
    Rect rect;
    float tile = 0;
    Color colour;
};

// data/world.json: everything the world builder makes the open world from.
// Parse checks every field's presence, type and range and throws TableError
// naming the first field that is wrong; it builds nothing.
struct WorldTable {
    std::string name;  // of the table, for messages
    uint64_t seed = 0;
    GroundDef ground;
    NavMeshSettings navigation;
    std::string bakedFile;  // a plain file name in the data folder
    Color markingColour;
    std::vector<DistrictDef> districts;
    CityDef city;

    static WorldTable Parse(std::string_view text, std::string_view tableName = "world.json");
};

}  // namespace fh::content::level
