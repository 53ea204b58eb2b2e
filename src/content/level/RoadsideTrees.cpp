/*
 * Chooses where the knock-down trees stand and builds them in the scene. RoadsideTreeSpots takes
 * the water outlines from the layout once, walks each country road for candidate spots, and keeps
 * those that pass the grass, water, place and road tests; the farm's fixed spots follow.
 * BuildRoadsideTrees then makes one physics body per spot, all sharing two meshes. The layout is
 * only read, and the order of the spots decides each tree's name and turn.
 */
#include "content/level/RoadsideTrees.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mesh.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/TreePhysics.h"

namespace fh::content::level {

namespace {

// The country roads, by their names in the world table.
constexpr std::array<std::string_view, 3> kCountryRoads{"FarmRoad", "NorthRoad", "SouthRoad"};

// On the farm's east meadow, between the gate and the fields, out of the way of
// the lines from the gate to the fields, the pens and the barn.
constexpr std::array<Vector2, 6> kFarmSpots{{{-452, 56}, {-452, 68}, {-446, 62}, {-452, -56}, {-452, -68}, {-446, -62}}};

constexpr float kTrunkWidth = 0.6f, kTrunkHeight = 2.8f;
constexpr float kCrownWidth = 2.4f, kCrownHeight = 2.8f;
constexpr float kMass = 250.0f;
const Color kTrunkColour{0.42f, 0.29f, 0.18f, 1};
const Color kCrownColour{0.24f, 0.47f, 0.2f, 1};

// Matches the whole name, so renaming a road in the world table drops its trees and sets off the
// error in RoadsideTreeSpots.
bool CountryRoad(const RoadEdge& edge) {
    for (std::string_view name : kCountryRoads)
        if (edge.name == name) return true;
    return false;
}

// The open land (the terrain, or a grass patch over it), not a road or a pavement.
bool OnGrass(const WorldLayout& layout, Vector2 p) {
    // No surface at the point means bare terrain, which counts as grass. BuildRoadsideTrees puts
    // such a tree at height 0.
    const std::optional<float> y = layout.surfaces.HeightAt(p);
    return !y || *y < SurfaceHeight::Of(Surface::Road);
}

// Water is drawn flat over the terrain, at its own height: the lakes' and the sea's outlines.
std::vector<Rect> WaterOf(const WorldLayout& layout) {
    // Water is recognised by shape alone: a piece counts when every vertex lies exactly at kWater.
    // The empty test must come first, because all_of is true for no vertices and v[0] is read
    // next.
    std::vector<Rect> out;
    for (const WorldPiece& piece : layout.pieces) {
        const std::vector<Vector3>& v = piece.mesh ? piece.mesh->vertices : std::vector<Vector3>{};
        if (v.empty() || !std::all_of(v.begin(), v.end(), [](Vector3 p) { return p.y == SurfaceHeight::kWater; }))
            continue;
        // The box around the piece seen from above, with world z in the Rect's y. For a lake that
        // is not a rectangle it also covers some dry land, which errs towards fewer trees.
        Rect r{{v[0].x, v[0].z}, {v[0].x, v[0].z}};
        for (Vector3 p : v) {
            r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.z)};
            r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.z)};
        }
        out.push_back(r);
    }
    return out;
}

bool Dry(const std::vector<Rect>& water, Vector2 p, float margin) {
    return std::none_of(water.begin(), water.end(), [&](const Rect& r) { return r.Grown(margin).Contains(p); });
}

// Measures against the nodes and points of every road, not just the country ones. Since
// edge.points includes the first and last point, a road's ends are kept clear like its bends.
bool ClearOfPlaces(const WorldLayout& layout, Vector2 p, float clearance) {
    for (const auto& [name, anchor] : layout.anchors)
        if (Vector2::Distance(p, {anchor.position.x, anchor.position.z}) < clearance) return false;
    for (const RoadNode& node : layout.roads.nodes())
        if (Vector2::Distance(p, node.position) < clearance) return false;
    for (const RoadEdge& edge : layout.roads.edges())
        for (Vector2 bend : edge.points)
            if (Vector2::Distance(p, bend) < clearance) return false;
    return true;
}

// Off the tarmac of every road, by more than a tree's height: one that falls
// towards a road stays on the verge.
bool ClearOfRoads(const WorldLayout& layout, Vector2 p, float offset) {
    for (const RoadEdge& edge : layout.roads.edges())
        for (size_t i = 1; i < edge.points.size(); ++i) {
            const Vector2 a = edge.points[i - 1], b = edge.points[i];
            const Vector2 ab = b - a;
            // The nearest point on the segment, clamped to its ends: from (0, 0) to (100, 0), the
            // point (-6, 8) gives t = 0 and a distance of 10.
            const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / ab.sqrMagnitude());
            // The larger limit wins. For an 8 m road it is the offset, as 4 + 4.2 = 8.2; a country
            // road wider than 11.6 m would reject its own row at the default offset of 10.
            if (Vector2::Distance(p, a + ab * t) < std::max(offset, edge.width * 0.5f + kTrunkHeight + kCrownHeight * 0.5f))
                return false;
        }
    return true;
}

void AlongRoad(const WorldLayout& layout, const std::vector<Rect>& water, const RoadEdge& edge,
               const RoadsideTreePlan& plan, std::vector<Vector2>& out) {
    // Carried across bends, so the rows go on alternating from one segment to the next.
    float side = 1;
    for (size_t i = 1; i < edge.points.size(); ++i) {
        const Vector2 a = edge.points[i - 1], b = edge.points[i];
        const float length = Vector2::Distance(a, b);
        if (length <= 0) continue;
        const Vector2 along = (b - a) / length;
        const Vector2 across{along.y, -along.x};
        // The step and the change of side also happen after a continue, so a rejected spot leaves
        // a gap without shifting the rest. With the defaults a 100 m segment tries 16, 48 and 80
        // m; the outer two lie about 19 and 22 m from its ends, inside the 30 m clearance, so only
        // 48 stays. plan.spacing must be above zero or the loop does not end.
        for (float d = plan.spacing * 0.5f; d < length; d += plan.spacing, side = -side) {
            const Vector2 p = a + along * d + across * (plan.offset * side);
            if (!OnGrass(layout, p) || !Dry(water, p, kCrownWidth) || !ClearOfPlaces(layout, p, plan.clearance))
                continue;
            // A candidate lies exactly plan.offset from its own road, so the 0.01 stops rounding
            // from rejecting it.
            if (!ClearOfRoads(layout, p, plan.offset - 0.01f)) continue;
            out.push_back(p);
        }
    }
}

// Made once per build and shared by all the trees, so changing a mesh through one tree would
// change the others.
struct TreeMeshes {
    std::shared_ptr<Mesh> trunk = Mesh::Box({kTrunkWidth, kTrunkHeight, kTrunkWidth});
    std::shared_ptr<Mesh> crown = Mesh::Box({kCrownWidth, kCrownHeight, kCrownWidth});
};

// centreY is the height of the part's middle above the tree's foot: 1.4 for the trunk and 4.2 for
// the crown, which puts the crown directly on the trunk.
void Part(GameObject& tree, const char* name, const std::shared_ptr<Mesh>& mesh, float centreY, Color colour) {
    GameObject* go = GameObject::Create(name, tree.transform());
    go->transform()->set_localPosition({0, centreY, 0});
    auto* look = go->AddComponent<Renderer>();
    look->set_mesh(mesh);
    look->set_material(Material{std::string("Tree") + name, colour, {}});
    look->set_castShadows(true);
}

// The tree's origin is at its foot. One box 0.8 m wide and 5.6 m high stands for the whole tree,
// so the 2.4 m crown reaches out beyond what can be hit.
void MakeTree(GameObject& parent, const TreeMeshes& meshes, std::string name, Vector3 at, float yaw) {
    GameObject* tree = GameObject::Create(std::move(name), parent.transform());
    tree->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    auto* box = tree->AddComponent<BoxCollider>();
    const float height = kTrunkHeight + kCrownHeight;
    box->set_size({kTrunkWidth + 0.2f, height, kTrunkWidth + 0.2f});
    box->set_center({0, height * 0.5f, 0});
    auto* body = tree->AddComponent<Rigidbody>();
    body->set_mass(kMass);
    body->set_angularDrag(0.4f);
    Part(*tree, "Trunk", meshes.trunk, kTrunkHeight * 0.5f, kTrunkColour);
    Part(*tree, "Crown", meshes.crown, kTrunkHeight + kCrownHeight * 0.5f, kCrownColour);
    tree->AddComponent<TreePhysics>();
}

}  // namespace

std::vector<Vector2> RoadsideTreeSpots(const WorldLayout& layout, const RoadsideTreePlan& plan) {
    std::vector<Vector2> spots;
    const std::vector<Rect> water = WaterOf(layout);
    int roads = 0;
    for (const RoadEdge& edge : layout.roads.edges()) {
        if (!CountryRoad(edge)) continue;
        ++roads;
        AlongRoad(layout, water, edge, plan, spots);
    }
    // Counts matching edges, not distinct names. A mismatch is only logged, and the spots found
    // are still used.
    if (roads != static_cast<int>(kCountryRoads.size()))
        Debug::LogError("World: roadside trees: the world has " + std::to_string(roads) + " of the " +
                        std::to_string(kCountryRoads.size()) + " country roads they line");
    // The farm's spots are tested for grass only, so whoever moves one must check its distance
    // from water, roads and named places by hand.
    for (Vector2 p : kFarmSpots)
        if (OnGrass(layout, p)) spots.push_back(p);
        else Debug::LogError("World: roadside trees: the farm's tree at (" + std::to_string(p.x) + ", " +
                             std::to_string(p.y) + ") is on no grass");
    return spots;
}

int BuildRoadsideTrees(Scene& scene, const WorldLayout& layout, const RoadsideTreePlan& plan) {
    const std::vector<Vector2> spots = RoadsideTreeSpots(layout, plan);
    GameObject* root = scene.CreateGameObject("RoadsideTrees");
    const TreeMeshes meshes;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Vector2 p = spots[i];
        // i * 37 % 90 gives 0, 37, 74, 21, 58 and so on, the same in every build. The trees are
        // square, so turns below 90 degrees cover every look they can have.
        const float ground = layout.surfaces.HeightAt(p).value_or(0.0f);
        // Turned a little each, so the rows do not look stamped.
        MakeTree(*root, meshes, "Tree" + std::to_string(i), {p.x, ground, p.y}, static_cast<float>(i * 37 % 90));
    }
    return static_cast<int>(spots.size());
}

}  // namespace fh::content::level
