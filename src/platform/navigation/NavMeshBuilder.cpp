/*
 * Bakes source triangles into a NavMeshData in five stages, each relying on members filled by the
 * one before. The bounds are cut into a grid, triangles get Recast areas, every grid cell gets a
 * list of triangles, worker threads turn the lists into Detour buffers, and the buffers are loaded
 * into one mesh. The grid size and origin tie the stages together, because cell index z * gridW_ +
 * x addresses both the triangle lists and the baked tiles. Problems are collected as messages and
 * reach the log only when they are passed to Emit.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <Recast.h>

#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavTileBaker.h"

namespace fh {

namespace {

// 32-bit Detour polygon references address tiles and polygons with 22 bits.
constexpr unsigned kRefIndexBits = 22;
// 1,048,576 cells, for instance 1024 x 1024; it also keeps gridW_ * gridH_ well inside an int.
constexpr long long kMaxGridTiles = 1 << 20;

}  // namespace

void NavMeshBuilder::Emit(const std::vector<NavBakeMessage>& messages) {
    for (const auto& m : messages) {
        switch (m.level) {
            case LogLevel::Error:
                Debug::LogError(m.text);
                break;
            case LogLevel::Warning:
                Debug::LogWarning(m.text);
                break;
            case LogLevel::Info:
                Trace::Emit("nav", m.text);
                break;
        }
    }
}

// The geometry is held by reference and must outlive the builder; the settings are copied.
NavMeshBuilder::NavMeshBuilder(const NavGeometry& geometry, const NavMeshSettings& settings)
    : geometry_(geometry), settings_(settings) {}

// Tiles are square in x and z, and height is not split. With 64 cells of 0.3 m a tile is 19.2 m
// wide, so geometry 100 m long needs ceil(5.2) = 6 tiles.
bool NavMeshBuilder::PlanGrid() {
    const float* bmin = geometry_.bmin();
    const float* bmax = geometry_.bmax();
    tileWorld_ = static_cast<float>(settings_.tileSize) * settings_.cellSize;
    for (int k = 0; k < 3; ++k) origin_[k] = bmin[k];
    double w = std::ceil((double(bmax[0]) - bmin[0]) / tileWorld_);
    double h = std::ceil((double(bmax[2]) - bmin[2]) / tileWorld_);
    // Geometry with no extent along an axis gives 0 here but still needs one tile.
    w = std::max(w, 1.0);
    h = std::max(h, 1.0);
    // Compared as doubles, before the casts below, since a huge count would not fit an int.
    if (w * h > double(kMaxGridTiles)) {
        Fail(fmt::format("NavMesh bake: the geometry spans {} x {} tiles of {:.1f} m; raise the tile or cell size",
                         w, h, tileWorld_));
        return false;
    }
    gridW_ = static_cast<int>(w);
    gridH_ = static_cast<int>(h);
    return true;
}

void NavMeshBuilder::ClassifyTriangles() {
    // Slope test once for the whole mesh rather than per tile: Recast's own test
    // on the face normal, then the source's area type (id 0 blocks).
    const float walkableCos = std::cos(settings_.agentMaxSlope / 180.0f * RC_PI);
    size_t n = geometry_.triangleCount();
    // Everything starts as blocking, so the obstacle, steep and degenerate cases below just skip
    // the triangle.
    triAreas_.assign(n, RC_NULL_AREA);
    for (size_t i = 0; i < n; ++i) {
        uint8_t area = geometry_.area(i);
        if (area == NavGeometry::kObstacle) continue;
        const float* v = geometry_.triangle(i);
        float e0[3], e1[3], normal[3];
        rcVsub(e0, v + 3, v);
        rcVsub(e1, v + 6, v);
        rcVcross(normal, e0, e1);
        float len = rcSqrt(rcVdot(normal, normal));
        // The length test comes first so a zero-area triangle never divides by zero. normal[1] /
        // len is the cosine of the angle to straight up: with a 45 degree limit (0.707) a floor
        // gives 1 and passes, while a wall gives 0 and fails. The sign depends on the winding, so
        // a floor wound the other way gives -1.
        if (len <= 0.0f || normal[1] / len <= walkableCos) continue;
        // Shifted by one because RC_NULL_AREA is 0: source area 0 is stored as 1 and stays
        // walkable.
        triAreas_[i] = static_cast<unsigned char>(area + 1);
    }
}

// Uses each triangle's bounding box in x and z, so a long diagonal triangle is also listed in
// cells it does not cross. Needs triAreas_ to be filled already.
void NavMeshBuilder::BinTriangles() {
    bins_.assign(static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_), {});
    // Same border as the tile bake, so every tile sees what lies just outside it.
    float border = (std::ceil(settings_.agentRadius / settings_.cellSize) + 3.0f) * settings_.cellSize;
    // The clamp catches points on or past the rim. With exactly 3 tiles, a vertex on the far edge
    // computes cell 3 and goes to 2; the near edge minus the border computes -1 and goes to 0.
    auto cell = [&](float v, float origin, int count) {
        int c = static_cast<int>(std::floor((v - origin) / tileWorld_));
        return std::clamp(c, 0, count - 1);
    };
    auto bin = [&](size_t i) {
        const float* v = geometry_.triangle(i);
        float minX = std::min({v[0], v[3], v[6]}), maxX = std::max({v[0], v[3], v[6]});
        float minZ = std::min({v[2], v[5], v[8]}), maxZ = std::max({v[2], v[5], v[8]});
        int x0 = cell(minX - border, origin_[0], gridW_), x1 = cell(maxX + border, origin_[0], gridW_);
        int z0 = cell(minZ - border, origin_[2], gridH_), z1 = cell(maxZ + border, origin_[2], gridH_);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) bins_[static_cast<size_t>(z) * gridW_ + x].push_back(static_cast<int>(i));
    };
    // Blocking triangles go last: where Recast merges spans of different heights
    // it keeps the area of the one rasterised last, and a wall standing on the
    // ground must win over the ground under it.
    const size_t n = geometry_.triangleCount();
    for (size_t i = 0; i < n; ++i)
        if (triAreas_[i] != RC_NULL_AREA) bin(i);
    for (size_t i = 0; i < n; ++i)
        if (triAreas_[i] == RC_NULL_AREA) bin(i);
}

// Returns true even when some tiles reported errors; those end up in the messages and the
// remaining tiles are still used.
bool NavMeshBuilder::BuildTiles(std::vector<TileOut>& out, const Progress& progress, const Cancelled& cancelled) {
    const int total = gridW_ * gridH_;
    // Sized before the threads start, so workers write to separate slots without a lock.
    out.assign(static_cast<size_t>(total), {});
    // fetch_add hands each tile index to exactly one worker, and a worker that finishes early
    // simply takes the next.
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    int done = 0;
    std::vector<std::string> errors;
    auto work = [&] {
        // One baker per worker, so its errors need no lock until they are merged at the end.
        NavTileBaker baker(geometry_, triAreas_, settings_, origin_);
        for (int i = next.fetch_add(1); i < total; i = next.fetch_add(1)) {
            // The first worker to see the cancellation raises stop for the others; tiles already
            // being baked are finished first. The callback runs outside the mutex and can be
            // called from several threads at once.
            if (stop.load(std::memory_order_relaxed) || (cancelled && cancelled())) {
                stop.store(true, std::memory_order_relaxed);
                break;
            }
            // Turns the index back into column and row, matching the bins_ layout: with gridW_ =
            // 6, index 14 is x 2, z 2.
            NavTileBaker::Result r = baker.Bake(i % gridW_, i / gridW_, bins_[static_cast<size_t>(i)]);
            out[static_cast<size_t>(i)] = {r.data, r.size, r.polys};
            std::lock_guard lock(mutex);
            ++done;
            // Called under the mutex, so reported values never go backwards, but a slow callback
            // holds up the other workers. The last 5 percent is left for assembling.
            if (progress) progress(0.95f * static_cast<float>(done) / static_cast<float>(total));
        }
        std::lock_guard lock(mutex);
        for (auto& e : baker.TakeErrors()) errors.push_back(std::move(e));
    };
    int threads = std::min(settings_.ResolvedBakeThreads(), total);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread runs work() too; with one thread the pool stays
    // empty.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // After the joins no worker is left, so done and errors can be read without the lock.
    tilesBaked_ = done;
    if (stop.load()) {
        for (TileOut& t : out) dtFree(std::exchange(t.data, nullptr));
        Warn(fmt::format("NavMesh bake: cancelled after {} of {} tiles", done, total));
        return false;
    }
    // Workers append in whatever order they finish; sorting makes the messages independent of
    // timing.
    std::sort(errors.begin(), errors.end());
    for (auto& e : errors) Fail("NavMesh bake: " + e);
    return true;
}

// Empties the tile list: each buffer is either handed to the mesh or freed before returning.
std::unique_ptr<NavMeshData> NavMeshBuilder::Assemble(std::vector<TileOut>& tiles) {
    int count = 0;
    int maxPolys = 1;
    for (const TileOut& t : tiles) {
        if (!t.data) continue;
        ++count;
        maxPolys = std::max(maxPolys, t.polys);
    }
    auto freeAll = [&] {
        for (TileOut& t : tiles) dtFree(std::exchange(t.data, nullptr));
    };
    if (count == 0) {
        Warn("NavMesh bake: no walkable surface came out of the sources (too steep, too small, or blocked)");
        return nullptr;
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, origin_);
    params.tileWidth = tileWorld_;
    params.tileHeight = tileWorld_;
    params.maxTiles = count;
    params.maxPolys = static_cast<int>(dtNextPow2(static_cast<unsigned>(maxPolys)));
    // Both counts are rounded up to powers of two. 1000 tiles of up to 3000 polygons become 1024
    // and 4096, which take 10 + 12 = 22 bits and just fit; 1100 tiles would need 23 and be
    // refused.
    unsigned bits = dtIlog2(dtNextPow2(static_cast<unsigned>(count))) + dtIlog2(static_cast<unsigned>(params.maxPolys));
    if (bits > kRefIndexBits) {
        Fail(fmt::format("NavMesh bake: {} tiles of up to {} polygons cannot be addressed; change the tile size",
                         count, maxPolys));
        freeAll();
        return nullptr;
    }
    std::string error;
    auto data = NavMeshData::Create(params, error);
    if (!data) {
        Fail("NavMesh bake: " + error);
        freeAll();
        return nullptr;
    }
    for (TileOut& t : tiles) {
        if (!t.data) continue;
        // The pointer is cleared as it is handed over, since AddTile takes the buffer even when it
        // fails. A refused tile is reported and the rest are still added.
        if (!data->AddTile(std::exchange(t.data, nullptr), t.size, error)) Fail("NavMesh bake: " + error);
    }
    if (!data->AssignAreaFlags())
        Warn("NavMesh bake: more than 16 area types are used; area masks cannot tell the extra ones apart");
    return data;
}

// Clears the results of an earlier run first, so one builder can bake repeatedly.
std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const Progress& progress, const Cancelled& cancelled) {
    messages_.clear();
    tilesBaked_ = 0;
    if (geometry_.empty()) {
        Warn("NavMesh bake: there is no source geometry; the navmesh is empty");
        return nullptr;
    }
    if (!PlanGrid()) return nullptr;
    ClassifyTriangles();
    BinTriangles();
    std::vector<TileOut> tiles;
    if (!BuildTiles(tiles, progress, cancelled)) return nullptr;
    auto data = Assemble(tiles);
    if (data) data->inputHash = geometry_.Hash(settings_);
    // Also reported when Assemble returned null, but not after a cancelled bake or the other early
    // returns.
    if (progress) progress(1.0f);
    return data;
}

}  // namespace fh
