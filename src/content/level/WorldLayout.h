#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/LevelWorld.h"
#include "content/level/RoadNetwork.h"
#include "content/level/SurfaceMap.h"
#include "content/level/WorldTable.h"
#include "platform/core/Math.h"
#include "platform/core/Mesh.h"

namespace fh::content::level {

// What a piece takes part in besides being drawn.
enum class PieceNav { None, Walkable, Obstacle };

// One object of the world: a mesh in world space with how it is drawn, whether
// it collides and how the navigation mesh sees it.
struct WorldPiece {
    std::string group;  // the object it is placed under: "Ground", a district, "City"
    std::string name;
    std::shared_ptr<Mesh> mesh;
    Color colour;
    bool drawn = true;
    bool castsShadow = false;
    bool collides = false;
    int layer = 0;
    PieceNav nav = PieceNav::None;
    int area = 0;  // navigation area of a walkable piece
};

// The whole world worked out from the table, before any object exists: the
// pieces, the named places and the roads. Everything in it follows from the
// table alone (its random choices come from the table's seed), so two layouts of
// one table are equal and hash alike.
struct WorldLayout {
    std::vector<WorldPiece> pieces;
    std::vector<std::pair<std::string, Anchor>> anchors;  // in table order
    RoadNetwork roads;
    SurfaceMap surfaces;
    NavMeshSettings navigation;
    std::string bakedFile;

    // Lays the world out; throws TableError naming the field when the table asks
    // for something the world cannot hold (a lot too wide for its block, an anchor
    // on no walkable ground, a name used twice).
    static WorldLayout From(const WorldTable& table);

    // Every mesh, colour, role and anchor, in order.
    uint64_t Hash() const;
    LevelWorld Places() const;
};

// How high each kind of surface lies over the terrain (y = 0): roads over grass,
// pavements a curb above roads; a patch of a higher order a hair above its kind.
namespace SurfaceHeight {
inline constexpr float kWater = 0.03f;
inline constexpr float kMarking = 0.01f;  // over the road it is painted on
inline constexpr float kOrderStep = 0.005f;
float Of(Surface surface, int order = 0);
}  // namespace SurfaceHeight

}  // namespace fh::content::level
