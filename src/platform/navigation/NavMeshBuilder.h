#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshSettings.h"

namespace fh {

class NavMeshData;

// A line the bake wants logged; kept so the caller decides when they are written.
struct NavBakeMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Bakes a tiled Detour navmesh from world-space geometry with Recast: each tile
// is voxelised with a border, filtered, eroded by the agent radius, split into
// regions, traced into contours and polygons with a height detail mesh, and
// packed with dtCreateNavMeshData. Tiles are independent, so they bake in
// parallel; they are added to the mesh in a fixed order, so the result does
// not depend on the thread count.
class NavMeshBuilder {
public:
    using Progress = std::function<void(float)>;
    // Asked between tiles; true stops the bake, which then returns nothing.
    using Cancelled = std::function<bool()>;

    NavMeshBuilder(const NavGeometry& geometry, const NavMeshSettings& settings);

    // Null when nothing walkable came out or Detour refused the result; the
    // messages say why.
    std::unique_ptr<NavMeshData> Build(const Progress& progress = {}, const Cancelled& cancelled = {});
    // Tiles the last Build voxelised (fewer than the grid when it was cancelled).
    int tilesBaked() const { return tilesBaked_; }
    const std::vector<NavBakeMessage>& messages() const { return messages_; }
    // Writes lines through the engine's logger (errors and warnings as debug
    // lines, the rest as "nav" trace events); safe on a worker thread.
    static void Emit(const std::vector<NavBakeMessage>& messages);

    int gridWidth() const { return gridW_; }
    int gridHeight() const { return gridH_; }

private:
    struct TileOut {
        unsigned char* data = nullptr;
        int size = 0;
        int polys = 0;
    };
    bool PlanGrid();
    void ClassifyTriangles();
    void BinTriangles();
    // False when cancelled; the tiles baked so far are freed.
    bool BuildTiles(std::vector<TileOut>& out, const Progress& progress, const Cancelled& cancelled);
    std::unique_ptr<NavMeshData> Assemble(std::vector<TileOut>& tiles);
    void Warn(std::string text) { messages_.push_back({LogLevel::Warning, std::move(text)}); }
    void Fail(std::string text) { messages_.push_back({LogLevel::Error, std::move(text)}); }

    const NavGeometry& geometry_;
    NavMeshSettings settings_;
    std::vector<unsigned char> triAreas_;   // Recast area id per triangle
    std::vector<std::vector<int>> bins_;    // triangles touching each tile (with border)
    float origin_[3] = {0, 0, 0};
    float tileWorld_ = 0;
    int gridW_ = 0;
    int gridH_ = 0;
    int tilesBaked_ = 0;
    std::vector<NavBakeMessage> messages_;
};

}  // namespace fh
