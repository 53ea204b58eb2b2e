/*
 * Turns the world table into scene objects and fills the caller's LevelWorld. The table is parsed
 * and laid out in memory first; only when both succeed are objects made from the pieces, followed
 * by traffic, pedestrians, trees and the navmesh settings. The named places, roads and edges are
 * handed over last, so a refused table touches neither the scene nor the result. The layout stays
 * in the builder for callers who keep it.
 */
#include "content/level/WorldBuilder.h"

#include <fmt/format.h>

#include <map>

#include "common/Layers.h"
#include "content/data/DataTables.h"
#include "content/data/TableField.h"
#include "content/level/PedestrianLanes.h"
#include "content/level/RoadsideTrees.h"
#include "content/level/TrafficLanes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace fh::content::level {

namespace {

constexpr std::string_view kTable = "world.json";

// Walkers, enemies and civilians are moved by their controllers and agents, never
// by their weight: their bodies and volumes would only be tested against the ground
// and the roads under them (and one another) every physics step for nothing.
void KeepPeopleOffTheGround() {
    // kPeople is in the list too, which switches off contacts between people. The setting belongs
    // to the layers, so anything else put on kPeople loses these contacts as well.
    for (int layer : {layers::kGround, layers::kRoad, layers::kRoadRules, layers::kPeople})
        Physics::IgnoreLayerCollision(layers::kPeople, layer);
}

}  // namespace

// Reads the table built into the program; the overload below takes any text, with a name for its
// error messages.
bool WorldBuilder::Build(LevelWorld& out) {
    std::optional<std::string_view> text = data::Table(kTable);
    if (!text) {
        Debug::LogError(fmt::format("World: the program was built without {}", kTable));
        return false;
    }
    return Build(*text, kTable, out);
}

bool WorldBuilder::Build(std::string_view tableText, std::string_view tableName, LevelWorld& out) {
    Scene* scene = engine_.sceneForNewObjects();
    if (!scene) {
        Debug::LogError("World: there is no scene to build the world into");
        return false;
    }
    std::optional<WorldTable> table;
    // Parse checks single values and From checks that they fit together; both report by
    // TableError, and no object exists yet when they do.
    try {
        table = WorldTable::Parse(tableText, tableName);
        layout_ = WorldLayout::From(*table);
    } catch (const TableError& e) {
        // Parse may fail while a layout from an earlier build is still held; after the reset
        // layout() gives null.
        layout_.reset();
        Debug::LogError(fmt::format("World: cannot build the open world: {}", e.what()));
        return false;
    }
    Instantiate(*scene, *layout_);
    BuildTraffic(*scene, layout_->roads, TrafficPlan{.height = SurfaceHeight::Of(Surface::Road)});
    KeepPeopleOffTheGround();
    // Takes the city from the table, not the layout, which is why the table is declared outside
    // the try block.
    BuildPedestrians(*scene, table->city, PedestrianPlan{.height = SurfaceHeight::Of(Surface::Pavement)});
    BuildRoadsideTrees(*scene, *layout_);
    SetUpNavigation(*scene, *layout_);
    for (const auto& [name, anchor] : layout_->anchors) out.Add(name, anchor);
    out.SetRoads(layout_->roads);
    out.SetEdges(EdgesOf(*table));
    return true;
}

// Gives each piece an object under its group's object, which in turn sits under "World". Drawing,
// collision and navigation are independent: a piece can collide or steer paths without being seen.
void WorldBuilder::Instantiate(Scene& scene, const WorldLayout& layout) const {
    GameObject* root = scene.CreateGameObject("World");
    std::map<std::string, Transform*, std::less<>> groups;
    for (const WorldPiece& p : layout.pieces) {
        // The first piece of a group creates the group's object and later ones find it here, so
        // pieces of one group need not be listed together.
        auto [it, fresh] = groups.try_emplace(p.group, nullptr);
        if (fresh) it->second = scene.CreateGameObject(p.group, root->transform())->transform();
        GameObject* go = scene.CreateGameObject(p.name, it->second);
        go->set_layer(p.layer);
        if (p.drawn) {
            auto* renderer = go->AddComponent<Renderer>();
            renderer->set_mesh(p.mesh);
            renderer->set_material(Material{p.name, p.colour, {}});
            renderer->set_castShadows(p.castsShadow);
        }
        if (p.collides) go->AddComponent<MeshCollider>()->set_sharedMesh(p.mesh);
        // Leaves the loop body early, so a step meant for every piece has to go above this line.
        if (p.nav == PieceNav::None) continue;
        auto* source = go->AddComponent<NavMeshSource>();
        source->SetMesh(p.mesh);
        source->set_area(p.area);
        source->set_notWalkable(p.nav == PieceNav::Obstacle);
    }
}

// Only hands over settings and the baked file's name, the file being tied to the scene's name.
// Without the service the world is still built and Build still succeeds.
void WorldBuilder::SetUpNavigation(Scene& scene, const WorldLayout& layout) const {
    NavMesh* nav = engine_.GetService<NavMesh>();
    if (!nav) {
        Debug::LogWarning("World: this engine has no navigation service; the world gets no navmesh");
        return;
    }
    // The engine bakes (or reads) the navmesh once this scene is built, with these
    // settings: they suit a road network, which is few, large polygons.
    nav->set_settings(layout.navigation);
    nav->SetBakedFile(scene.name(), layout.bakedFile);
}

WorldEdges EdgesOf(const WorldTable& table) {
    static constexpr std::string_view kSea = "Sea";
    WorldEdges edges{table.ground.rect, {}};
    // Matches by exact name across all districts, so a sea made of several rectangles gives
    // several entries, and a table without one gives an empty list.
    for (const DistrictDef& d : table.districts)
        for (const WaterDef& w : d.water)
            if (w.name == kSea) edges.sea.push_back(w.rect);
    return edges;
}

// The builder is a temporary, so its layout is gone on return; what the level needs later has to
// be in `out`.
bool BuildWorld(Engine& engine, LevelWorld& out) { return WorldBuilder(engine).Build(out); }

}  // namespace fh::content::level
