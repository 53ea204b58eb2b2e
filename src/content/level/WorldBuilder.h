#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "content/level/LevelWorld.h"
#include "content/level/WorldLayout.h"
#include "platform/core/Engine.h"

namespace fh::content::level {

// Builds the open world of the level scene from data/world.json: the terrain,
// the farm with its yard, barn, pens and fields, the country roads and places,
// and the city grid with its roads, pavements, lots, plaza, park and buildings.
// Every surface gets a mesh collider on the ground or road layer and a
// navigation source of its area (grass, pavement, road), so the navmesh the
// engine bakes when the scene loads carries routes along the roads.
//
// The navmesh is kept in the data folder as the table's baked file and read
// back on the next load; the engine bakes it again (with a warning line) when
// the file is missing, damaged or was baked from other geometry or settings.
// The bake runs as a load task, so an asynchronous load's progress (what the
// loading screen shows) follows it tile by tile.
class WorldBuilder {
public:
    explicit WorldBuilder(Engine& engine) : engine_(engine) {}

    // Builds into the scene being built (else the active one) and fills `out`
    // with the world's named places. A bad table writes one error line naming
    // the field, builds nothing and leaves `out` as it was.
    bool Build(LevelWorld& out);
    bool Build(std::string_view tableText, std::string_view tableName, LevelWorld& out);

    // The layout of the last successful build.
    const WorldLayout* layout() const { return layout_ ? &*layout_ : nullptr; }

private:
    void Instantiate(Scene& scene, const WorldLayout& layout) const;
    void SetUpNavigation(Scene& scene, const WorldLayout& layout) const;

    Engine& engine_;
    std::optional<WorldLayout> layout_;
};

// The ground's extent and the water named "Sea", from the world's table.
WorldEdges EdgesOf(const WorldTable& table);

// The level scene's first step: WorldBuilder(engine).Build(out).
bool BuildWorld(Engine& engine, LevelWorld& out);

}  // namespace fh::content::level
