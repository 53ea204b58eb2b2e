// Navigation adapter against raw Recast/Detour on a generated 1 km x 1 km city:
// path queries (short, medium, corner to corner), crowd updates (20/50/100
// agents), the tiled bake and the load of a baked file. Each benchmark runs the
// adapter and the raw library calls in alternating rounds on the same navmesh;
// the counters give both times per call and the adapter / raw ratio (goal: at
// most 1.10). The benchmark's own time column is the sum of both sides.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshFile.h"
#include "platform/navigation/NavMeshSource.h"

namespace {

using namespace fh;

constexpr int kRoadArea = 1;
constexpr int kPavementArea = 2;
constexpr float kCity = 1000.0f;
constexpr float kBlock = 100.0f;
constexpr float kRoadHalf = 6.0f;
constexpr float kPavementHalf = 10.0f;  // road plus pavement, from the road's centre line
// Pavements lie this far above the road, below the 0.4 m climb that RawBakeTile writes into its
// tiles, so the step between the two is meant to be crossed on foot.
constexpr float kCurb = 0.15f;
constexpr float kFrame = 1.0f / 60.0f;

// ---- the city -----------------------------------------------------------------

enum class Strip { Road, Pavement, Block };

struct Interval {
    float lo, hi;
    Strip kind;
};

// Along one axis: pavement, road, pavement around each grid line, blocks between.
std::vector<Interval> Intervals() {
    std::vector<Interval> out;
    // g takes the eleven values 0, 100, ..., 1000, so both outer edges of the city get a road as
    // well.
    for (float g = 0; g <= kCity + 1; g += kBlock) {
        const Interval parts[] = {{g - kPavementHalf, g - kRoadHalf, Strip::Pavement},
                                  {g - kRoadHalf, g + kRoadHalf, Strip::Road},
                                  {g + kRoadHalf, g + kPavementHalf, Strip::Pavement},
                                  {g + kPavementHalf, g + kBlock - kPavementHalf, Strip::Block}};
        for (Interval p : parts) {
            // Clipping to the city can turn a strip inside out, and the test below then drops it.
            // At g = 0 the first pavement, -10 to -6, becomes 0 to -6 and goes, while the road is
            // cut to 0 to 6. At g = 1000 the second pavement and the block go. That leaves 41
            // strips per axis.
            p.lo = std::max(p.lo, 0.0f);
            p.hi = std::min(p.hi, kCity);
            if (p.hi > p.lo) out.push_back(p);
        }
    }
    return out;
}

struct CityMeshes {
    std::shared_ptr<Mesh> roads = std::make_shared<Mesh>();
    std::shared_ptr<Mesh> pavements = std::make_shared<Mesh>();
};

// Each quad brings its own four vertices and shares none with its neighbours; rasterising joins
// them later. The corner order makes both triangles face up (+y). Reversed, they would fail the
// slope test in RawFrom and count as unwalkable.
void AddQuad(Mesh& m, float x0, float x1, float z0, float z1, float y) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Roads and pavements as quads; blocks are holes.
CityMeshes BuildCity() {
    CityMeshes city;
    std::vector<Interval> axis = Intervals();
    for (const Interval& x : axis) {
        for (const Interval& z : axis) {
            // Road wins wherever strips cross, so a pavement ends at a junction and the crossing
            // stays level at height 0. Pavement against pavement or block gives pavement, and
            // block against block gives no quad, which leaves holes of 80 m by 80 m.
            bool road = x.kind == Strip::Road || z.kind == Strip::Road;
            bool pavement = !road && (x.kind == Strip::Pavement || z.kind == Strip::Pavement);
            if (road) AddQuad(*city.roads, x.lo, x.hi, z.lo, z.hi, 0.0f);
            if (pavement) AddQuad(*city.pavements, x.lo, x.hi, z.lo, z.hi, kCurb);
        }
    }
    return city;
}

// The area is set per source, so roads and pavements go in as two objects, each with its own mesh.
void FillCityScene(Scene& scene, const CityMeshes& city) {
    auto* roads = scene.CreateGameObject("Roads")->AddComponent<NavMeshSource>();
    roads->SetMesh(city.roads);
    roads->set_area(kRoadArea);
    auto* pavements = scene.CreateGameObject("Pavements")->AddComponent<NavMeshSource>();
    pavements->SetMesh(city.pavements);
    pavements->set_area(kPavementArea);
}

NavMeshSettings CitySettings(int threads) {
    NavMeshSettings s;
    // Only the thread count differs from the defaults, so a raw bake and an adapter bake use the
    // same cell, tile and agent sizes whatever number is passed.
    s.bakeThreads = threads;
    return s;
}

// ---- raw Recast bake (the standard tiled pipeline, no adapter) ----------------------

struct RawGeometry {
    // Flat x, y, z triples. tris holds three vertex indices per triangle into them, and areas one
    // entry per triangle, so areas.size() serves as the triangle count.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float bmin[3], bmax[3];
};

RawGeometry RawFrom(const CityMeshes& city, const NavMeshSettings& s) {
    RawGeometry g;
    auto add = [&](const Mesh& m, int area) {
        // Indices in each mesh start at 0, so those of the second mesh are shifted by the vertices
        // already stored.
        int base = static_cast<int>(g.verts.size() / 3);
        for (Vector3 v : m.vertices) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
        for (uint32_t i : m.indices) g.tris.push_back(base + static_cast<int>(i));
        // Recast reads area 0 as unwalkable, so areas are stored one higher: road 1 becomes 2,
        // pavement 2 becomes 3. RawBakeTile takes the 1 off again before the data goes to Detour.
        g.areas.insert(g.areas.end(), m.indices.size() / 3, static_cast<unsigned char>(area + 1));
    };
    add(*city.roads, kRoadArea);
    add(*city.pavements, kPavementArea);
    rcContext ctx(false);
    // Sets triangles steeper than the limit to area 0. It has to run after the areas are filled
    // in, since it only clears entries.
    rcClearUnwalkableTriangles(&ctx, s.agentMaxSlope, g.verts.data(), static_cast<int>(g.verts.size() / 3),
                               g.tris.data(), static_cast<int>(g.areas.size()), g.areas.data());
    rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), g.bmin, g.bmax);
    return g;
}

// Returns one tile as a Detour data block and its length in size, or null and 0 when nothing
// walkable falls inside it. The caller owns the block and must hand it to a mesh or release it
// with dtFree.
unsigned char* RawBakeTile(rcContext& ctx, const RawGeometry& g, const rcConfig& base, int tx, int ty, float tw,
                           int& size) {
    rcConfig cfg = base;
    // The tile is built with a margin of its neighbours' ground on each side. Without it, erosion
    // and region building would treat the tile's edge as a real edge and adjoining tiles would not
    // meet.
    const float pad = cfg.borderSize * cfg.cs;
    cfg.bmin[0] = g.bmin[0] + tx * tw - pad;
    cfg.bmin[1] = g.bmin[1];
    cfg.bmin[2] = g.bmin[2] + ty * tw - pad;
    cfg.bmax[0] = g.bmin[0] + (tx + 1) * tw + pad;
    cfg.bmax[1] = g.bmax[1] + 2.0f;
    cfg.bmax[2] = g.bmin[2] + (ty + 1) * tw + pad;
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // The whole city is passed for each tile; the rasteriser drops what lies outside the
    // heightfield's bounds.
    rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), g.tris.data(), g.areas.data(),
                         static_cast<int>(g.areas.size()), *hf, cfg.walkableClimb);
    // The order matters: this filter can make spans walkable again, and the two after it must
    // still be able to reject them for ledges or low headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    // The compact heightfield holds its own copy of the open spans, so the larger structure can go
    // at once.
    rcFreeHeightField(hf);
    unsigned char* data = nullptr;
    size = 0;
    // A tile that lies wholly over a block hole has no spans and skips straight to the null
    // result.
    if (chf->spanCount > 0) {
        // Erosion comes first because the distance field, and the regions grown from it, must
        // already see the ground narrowed by the agent's radius.
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
        rcBuildDistanceField(&ctx, *chf);
        rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        rcContourSet* cset = rcAllocContourSet();
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        // The conditions run from left to right and each step needs the one before: no contours
        // means no polygon mesh, and the detail mesh is built from the polygon mesh.
        if (cset->nconts > 0 && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh) &&
            pmesh->npolys > 0) {
            // A polygon whose flags are 0 passes no dtQueryFilter, so each one gets a set bit.
            std::vector<unsigned short> flags(pmesh->npolys, 1);
            // Undoes the + 1 from RawFrom, so the tile carries the city's own area numbers: 2 goes
            // back to 1, 3 to 2.
            for (int i = 0; i < pmesh->npolys; ++i) pmesh->areas[i] = static_cast<unsigned char>(pmesh->areas[i] - 1);
            dtNavMeshCreateParams p{};
            p.verts = pmesh->verts;
            p.vertCount = pmesh->nverts;
            p.polys = pmesh->polys;
            p.polyAreas = pmesh->areas;
            p.polyFlags = flags.data();
            p.polyCount = pmesh->npolys;
            p.nvp = pmesh->nvp;
            p.detailMeshes = dmesh->meshes;
            p.detailVerts = dmesh->verts;
            p.detailVertsCount = dmesh->nverts;
            p.detailTris = dmesh->tris;
            p.detailTriCount = dmesh->ntris;
            // Detour takes these three in metres, unlike the fields of the same name in cfg, which
            // count cells.
            p.walkableHeight = 2.0f;
            p.walkableRadius = 0.5f;
            p.walkableClimb = 0.4f;
            p.tileX = tx;
            p.tileY = ty;
            rcVcopy(p.bmin, pmesh->bmin);
            rcVcopy(p.bmax, pmesh->bmax);
            p.cs = cfg.cs;
            p.ch = cfg.ch;
            p.buildBvTree = true;
            // Copies everything into one new block, which is why the Recast meshes and the local
            // flags can be released straight after.
            if (!dtCreateNavMeshData(&p, &data, &size)) data = nullptr;
        }
        rcFreePolyMeshDetail(dmesh);
        rcFreePolyMesh(pmesh);
        rcFreeContourSet(cset);
    }
    rcFreeCompactHeightfield(chf);
    return data;
}

// Lays a grid of tiles over the geometry's bounds and bakes them one by one on the calling thread.
// The caller frees the returned mesh with dtFreeNavMesh, which releases the tiles too.
dtNavMesh* RawBake(const RawGeometry& g, const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole cells, rounded against the agent: height and radius up, climb down. A
    // radius of 0.5 m on 0.2 m cells is 2.5 cells and becomes 3, so the mesh does not promise room
    // that is not there.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give a region's side in cells, while Recast wants its area: a side of 8 becomes
    // 64 cells.
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Erosion can eat up to walkableRadius cells in from the heightfield's rim; the three extra
    // cells keep that effect clear of the tile itself.
    cfg.borderSize = cfg.walkableRadius + 3;
    // Must agree with the padded bounds in RawBakeTile: tile width plus two pads, divided by the
    // cell size, gives exactly this many cells.
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    const float tw = s.tileSize * s.cellSize;
    // Rounded up, so a last strip narrower than a tile still gets one.
    const int gw = static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / tw));
    const int gh = static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / tw));
    dtNavMeshParams params{};
    rcVcopy(params.orig, g.bmin);
    params.tileWidth = params.tileHeight = tw;
    params.maxTiles = gw * gh;
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(gw * gh))));
    // A 32-bit polygon reference holds a salt, a tile and a polygon number, and Detour wants at
    // least 10 bits of salt. The other 22 are shared: 625 tiles round up to 1024 and take 10 bits,
    // leaving 12 bits, or 4096 polygons per tile.
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* nav = dtAllocNavMesh();
    nav->init(&params);
    rcContext ctx(false);
    for (int ty = 0; ty < gh; ++ty)
        for (int tx = 0; tx < gw; ++tx) {
            int size = 0;
            unsigned char* data = RawBakeTile(ctx, g, cfg, tx, ty, tw, size);
            // With DT_TILE_FREE_DATA the mesh takes the block over only if addTile succeeds; after
            // a failure it is still ours to release.
            if (data && dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
        }
    return nav;
}

// The same file read straight into Detour: no checksum and no tile checks.
dtNavMesh* RawLoad(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes(std::filesystem::file_size(file));
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    NavMeshFile::Header h;
    // Copied out rather than cast in place, since a byte buffer gives no promise of alignment for
    // the records that follow.
    std::memcpy(&h, bytes.data(), sizeof(h));
    size_t at = sizeof(h);
    std::vector<std::pair<unsigned char*, int>> tiles;
    // The mesh must know its largest tile before it takes any, so the file is walked once to
    // collect tiles and find this number, and tiles are added in a second pass. Starting at 1
    // keeps the value valid for a file without tiles.
    int maxPolys = 1;
    for (uint32_t i = 0; i < h.tileCount; ++i) {
        NavMeshFile::TileRecord r;
        std::memcpy(&r, bytes.data() + at, sizeof(r));
        at += sizeof(r);
        // The block must come from dtAlloc, because the mesh will release it with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(r.dataSize, DT_ALLOC_PERM));
        std::memcpy(data, bytes.data() + at, r.dataSize);
        at += r.dataSize;
        maxPolys = std::max(maxPolys, reinterpret_cast<dtMeshHeader*>(data)->polyCount);
        tiles.push_back({data, static_cast<int>(r.dataSize)});
    }
    dtNavMeshParams params{};
    std::memcpy(params.orig, h.origin, sizeof(params.orig));
    params.tileWidth = h.tileWidth;
    params.tileHeight = h.tileHeight;
    params.maxTiles = static_cast<int>(h.tileCount);
    // Rounded up to a power of two because it sets a whole number of bits in the polygon
    // reference: 37 polygons become 64.
    params.maxPolys = static_cast<int>(dtNextPow2(static_cast<unsigned>(maxPolys)));
    dtNavMesh* nav = dtAllocNavMesh();
    nav->init(&params);
    for (auto [data, size] : tiles) nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
    return nav;
}

// ---- the shared world -----------------------------------------------------------------

struct Route {
    const char* name;
    Vector3 from, to;
};

// The end points sit on road strips. The long route starts and ends 2 m in from the city's edge,
// inside the outer roads, which are cut to 6 m there, and clear of the rim that erosion takes off.
// The name "short" also picks the batch size in main.
const Route kRoutes[] = {
    {"short", {100, 0, 66}, {136, 0, 100}},  // round a street corner
    {"medium", {100, 0, 30}, {400, 0, 270}},
    {"long", {2, 0, 2}, {998, 0, 998}},
};

struct World {
    std::unique_ptr<Engine> engine;
    // Belongs to the engine, which gets it through AddService; not to be used once engine is
    // reset.
    NavMesh* nav = nullptr;
    CityMeshes city;
    std::filesystem::path bakedFile;
};

// Ends the whole program, not just the running benchmark, so a wrong or missing answer cannot pass
// for a fast one.
void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "nav_bench: %s\n", what);
    std::exit(1);
}

// ---- measuring side by side -------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Times the adapter and the raw call in alternating rounds inside one benchmark,
// so the load of this shared machine falls on both alike; the counters carry
// each side's time per call and their ratio.
class Pair {
public:
    // batch is the number of calls between two clock readings. Very short calls need more than
    // one, or the cost of reading the clock would show in the result.
    explicit Pair(int batch) : batch_(batch) {}
    template <class A, class R>
    void Round(A&& adapter, R&& raw) {
        // Alternate which goes first, so neither always runs on the other's caches.
        first_ = !first_;
        if (first_) {
            Time(adapterSeconds_, adapter);
            Time(rawSeconds_, raw);
        } else {
            Time(rawSeconds_, raw);
            Time(adapterSeconds_, adapter);
        }
        // Counted once per round, because each side runs batch_ calls in it: ten rounds of 32 make
        // 320 calls per side.
        calls_ += batch_;
    }
    // scale turns seconds into the unit named, 1e3 for "ms" and 1e6 for "us". The ratio is taken
    // from the raw totals and depends on neither the scale nor the call count.
    void Report(benchmark::State& state, const char* unit, double scale) const {
        // Keeps the division valid if no round has run.
        double calls = static_cast<double>(std::max<long long>(calls_, 1));
        state.counters[std::string("adapter_") + unit] = adapterSeconds_ / calls * scale;
        state.counters[std::string("raw_") + unit] = rawSeconds_ / calls * scale;
        state.counters["ratio"] = rawSeconds_ > 0 ? adapterSeconds_ / rawSeconds_ : 0;
    }

private:
    template <class F>
    void Time(double& total, F& f) {
        auto t0 = Clock::now();
        for (int i = 0; i < batch_; ++i) f();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    int batch_;
    bool first_ = false;
    long long calls_ = 0;
    double adapterSeconds_ = 0, rawSeconds_ = 0;
};

// ---- benchmarks ---------------------------------------------------------------------------

void Bake(benchmark::State& state, World& w, int threads) {
    // The service is shared by all benchmarks, so the thread count set here is put back to 1 at
    // the end.
    w.nav->set_settings(CitySettings(threads));
    Scene& scene = w.engine->CreateEmptyScene("City");
    FillCityScene(scene, w.city);
    // The geometry is flattened before timing starts, so the raw side's time is for baking alone.
    // It also bakes on one thread whatever threads says, so in the four-thread case the ratio
    // includes the gain from threading.
    RawGeometry g = RawFrom(w.city, CitySettings(1));
    Pair pair(1);
    for (auto _ : state)
        pair.Round([&] { Check(w.nav->BakeNow(scene), "the city did not bake"); },
                   [&] { dtFreeNavMesh(RawBake(g, CitySettings(1))); });
    pair.Report(state, "ms", 1e3);
    state.counters["tiles"] = w.nav->data()->tileCount();
    state.counters["polys"] = w.nav->data()->polygonCount();
    w.nav->set_settings(CitySettings(1));
}

// The whole load: read, checks, and the query and crowd set up on the new mesh.
void Load(benchmark::State& state, World& w) {
    Pair pair(1);
    for (auto _ : state)
        pair.Round([&] { Check(w.nav->Load(w.bakedFile), "the baked city did not load"); },
                   [&] { dtFreeNavMesh(RawLoad(w.bakedFile)); });
    pair.Report(state, "ms", 1e3);
}

// Only reading the file into a mesh: what the checksum and tile checks cost.
void ReadFile(benchmark::State& state, World& w) {
    Pair pair(1);
    std::string error;
    for (auto _ : state)
        pair.Round([&] { Check(NavMeshFile::Read(w.bakedFile, error) != nullptr, "the baked city did not read"); },
                   [&] { dtFreeNavMesh(RawLoad(w.bakedFile)); });
    pair.Report(state, "ms", 1e3);
}

// Holds the buffers for raw queries, sized once so that no call has to allocate. It reads the mesh
// it was given and must not outlive it.
struct RawQuery {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    std::vector<dtPolyRef> polys;
    std::vector<float> straight;
    std::vector<unsigned char> flags;
    RawQuery(const dtNavMesh* nav, const NavMeshSettings& s)
        : polys(s.maxPathPolygons), straight((s.maxPathPolygons + 2) * 3), flags(s.maxPathPolygons + 2) {
        query->init(nav, s.maxSearchNodes);
        filter.setIncludeFlags(0xffff);
    }
    ~RawQuery() { dtFreeNavMeshQuery(query); }
    // The destructor frees query, so a copy would free it a second time.
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;
    // Snaps p to the mesh and writes the snapped point to out. Returns 0 if no polygon lies within
    // ext of p, and out should not be used then.
    dtPolyRef Nearest(Vector3 p, float* out, const float* ext) {
        const float pos[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, &filter, &ref, out);
        return ref;
    }
    // Finds the polygon corridor first, then pulls it straight into corners, and returns how many
    // there are. Both results stay in the shared buffers until the next call overwrites them.
    int Path(dtPolyRef s, dtPolyRef e, const float* sp, const float* ep) {
        int n = 0, corners = 0;
        query->findPath(s, e, sp, ep, &filter, polys.data(), &n, static_cast<int>(polys.size()));
        query->findStraightPath(sp, ep, polys.data(), n, straight.data(), flags.data(), nullptr, &corners,
                                static_cast<int>(flags.size()));
        return corners;
    }
};

enum class PathMode {
    Refs,         // raw: findPath + findStraightPath on polygons looked up once
    Nearest,      // raw: also looks up both end polygons on every call, while the adapter
                  // reuses the end polygons it cached: not like for like, labelled so
    NearestCold,  // as Nearest, the ends swapping every call (no lookup can be skipped)
};

void Path(benchmark::State& state, World& w, Route r, PathMode mode, int batch) {
    // Loading here gives each case the saved mesh, even if a bake has replaced it in the meantime.
    // It must come before q is built, which keeps a pointer to the loaded mesh.
    Check(w.nav->Load(w.bakedFile), "load");
    const NavMeshSettings& s = w.nav->settings();
    RawQuery q(w.nav->data()->mesh(), s);
    const float ext[3] = {s.queryExtents.x, s.queryExtents.y, s.queryExtents.z};
    float sp[3], ep[3];
    // Looked up once, outside the timing; only the Refs mode uses these results in its calls.
    dtPolyRef startRef = q.Nearest(r.from, sp, ext), endRef = q.Nearest(r.to, ep, ext);
    Check(startRef && endRef, "route ends off the mesh");
    const bool cold = mode == PathMode::NearestCold;
    NavMeshPath path;
    int rawCorners = 0;
    // Each side has its own flag, so both go through the same sequence: from-to, to-from, and so
    // on. As both make equally many calls, their last answers are for the same direction and the
    // corner counts below can be compared.
    bool flipAdapter = false, flipRaw = false;
    auto adapter = [&] {
        Vector3 a = cold && flipAdapter ? r.to : r.from, b = cold && flipAdapter ? r.from : r.to;
        flipAdapter = !flipAdapter;
        // Keeps the compiler from dropping a call whose result is not read here.
        benchmark::DoNotOptimize(NavMesh::CalculatePath(a, b, NavMesh::AllAreas, path));
    };
    auto raw = [&] {
        if (mode == PathMode::Refs) {
            rawCorners = q.Path(startRef, endRef, sp, ep);
            return;
        }
        Vector3 a = cold && flipRaw ? r.to : r.from, b = cold && flipRaw ? r.from : r.to;
        flipRaw = !flipRaw;
        float p0[3], p1[3];
        dtPolyRef s0 = q.Nearest(a, p0, ext), s1 = q.Nearest(b, p1, ext);
        rawCorners = q.Path(s0, s1, p0, p1);
    };
    Pair pair(batch);
    for (auto _ : state) pair.Round(adapter, raw);
    // Checked after the loop, so the checks cost no measured time; they look at the last answer of
    // each side.
    Check(path.status == NavMeshPathStatus::PathComplete, "a city route is not complete");
    // Both sides must have answered the same route.
    Check(rawCorners == static_cast<int>(path.corners.size()), "the raw and the adapter corner counts differ");
    pair.Report(state, "us", 1e6);
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["raw_corners"] = static_cast<double>(rawCorners);
}

struct CrowdCase {
    std::vector<Vector3> starts, targets;
};

// Agents on random road points, each sent to another random road point.
CrowdCase MakeCrowd(int n) {
    // A fixed seed makes the cases repeat and nest: the first 20 agents of the 50-agent crowd are
    // those of the 20-agent one.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> line(0, 10);
    std::uniform_real_distribution<float> along(20.0f, kCity - 20.0f), across(-4.5f, 4.5f);
    auto roadPoint = [&] {
        // A grid line plus an offset of up to 4.5 m stays within the 6 m half road. The clamp
        // matters on the outer lines: 0 - 3 becomes 1, and 1000 + 3 becomes 999.
        float g = std::clamp(line(rng) * kBlock + across(rng), 1.0f, kCity - 1);
        float t = along(rng);
        // The lowest random bit decides whether the road runs along z or along x.
        return (rng() & 1) ? Vector3{g, 0, t} : Vector3{t, 0, g};
    };
    CrowdCase c;
    for (int i = 0; i < n; ++i) {
        c.starts.push_back(roadPoint());
        c.targets.push_back(roadPoint());
    }
    return c;
}

// Twenty seconds of simulated time at 60 frames a second.
constexpr int kCrowdFrames = 1200;

// The raw side: a dtCrowd of its own on the same mesh, fed the same agents and
// targets as the adapter's, so both crowds move exactly alike.
class RawCrowd {
public:
    // Must be built after the adapter's agents have been added, because it copies the capacity the
    // adapter's crowd has reached by then.
    RawCrowd(World& w, const CrowdCase& c) : crowd_(dtAllocCrowd()) {
        const NavMeshSettings& s = w.nav->settings();
        // dtCrowd::init asks for a mesh it may change, while the adapter hands out a const one.
        auto* nav = const_cast<dtNavMesh*>(w.nav->data()->mesh());
        // Sized as the adapter's crowd is at this point (slots and neighbour grid),
        // so both sides pay for the same agent table.
        Check(w.nav->crowd().ready(), "the adapter has no crowd");
        crowd_->init(w.nav->crowd().capacity(), NavCrowd::kMaxAgentRadius, nav);
        crowd_->getEditableFilter(0)->setIncludeFlags(w.nav->data()->FlagsForMask(-1));
        RawQuery q(nav, s);
        const float ext[3] = {s.queryExtents.x, s.queryExtents.y, s.queryExtents.z};
        // Zeroed first, so the agents use query filter 0, the one set up above, and avoidance
        // preset 0. The values below have to equal what the adapter gives its agents, or the two
        // crowds drift apart.
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = 6.0f;
        p.pathOptimizationRange = 15.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            float at[3], to[3];
            q.Nearest(c.starts[i], at, ext);
            // A new crowd hands out its slots in order, so agent i sits in slot i. Walked relies
            // on this to pair agents with their starts.
            int idx = crowd_->addAgent(at, &p);
            dtPolyRef ref = q.Nearest(c.targets[i], to, ext);
            Check(idx >= 0 && ref && crowd_->requestMoveTarget(idx, ref, to), "raw agent placement");
        }
    }
    ~RawCrowd() { dtFreeCrowd(crowd_); }
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;
    void Update() { crowd_->update(kFrame, nullptr); }
    // Adds up the straight distance from each agent's start to where it is now, not the length of
    // the way it took.
    double Walked(const CrowdCase& c) {
        double walked = 0;
        for (int i = 0; i < crowd_->getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(i);
            // getAgentCount gives the number of slots, not of agents, so unused ones must be
            // skipped; they also have no entry in c.starts.
            if (a->active) walked += Vector3::Distance({a->npos[0], a->npos[1], a->npos[2]}, c.starts[static_cast<size_t>(i)]);
        }
        return walked;
    }

private:
    dtCrowd* crowd_;
};

void Crowd(benchmark::State& state, World& w, int n) {
    w.engine->CreateEmptyScene("Crowd");
    Check(w.nav->Load(w.bakedFile), "load");
    CrowdCase c = MakeCrowd(n);
    std::vector<Transform*> bodies;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Agent");
        go->transform()->set_position(c.starts[static_cast<size_t>(i)]);
        auto* agent = go->AddComponent<NavMeshAgent>();
        // The target is set before any timing, so the first frames include the crowd's own path
        // searches on both sides.
        Check(agent->isOnNavMesh() && agent->SetDestination(c.targets[static_cast<size_t>(i)]), "agent placement");
        bodies.push_back(go->transform());
    }
    RawCrowd raw(w, c);
    Pair pair(1);
    // The adapter side is what the service does each frame (BeginFrame): the crowd
    // step and moving and turning every agent's object.
    for (auto _ : state) pair.Round([&] { w.nav->UpdateAgents(kFrame); }, [&] { raw.Update(); });
    pair.Report(state, "us", 1e6);
    double walked = 0;
    // Measured as in RawCrowd::Walked, but from the objects' positions, so it also shows that the
    // crowd's movement reached the scene.
    for (int i = 0; i < n; ++i) walked += Vector3::Distance(bodies[static_cast<size_t>(i)]->position(), c.starts[static_cast<size_t>(i)]);
    // Same inputs, same crowd: both sides must have walked the same metres.
    state.counters["walked_m"] = walked;
    state.counters["raw_walked_m"] = raw.Walked(c);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The benchmarks registered below hold a reference to this and run only in
    // RunSpecifiedBenchmarks, so it has to live until then.
    World w;
    EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "farmhaul-nav-bench";
    std::filesystem::create_directories(options.dataDir);
    w.engine = std::make_unique<Engine>(options);
    w.nav = &w.engine->AddService(std::make_unique<NavMesh>(CitySettings(1)));
    w.city = BuildCity();
    w.bakedFile = options.dataDir / "city.navmesh";
    {
        Scene& scene = w.engine->CreateEmptyScene("City");
        FillCityScene(scene, w.city);
        // Baked and saved before anything is registered: the load, path and crowd cases all read
        // this file, whichever of them a filter selects.
        Check(w.nav->BakeNow(scene), "the city did not bake");
        Check(w.nav->Save(w.bakedFile), "the city did not save");
    }

    using benchmark::kMillisecond;
    // A bake is slow, so the count is fixed at three instead of letting the library search for
    // one.
    benchmark::RegisterBenchmark("bake/1_thread", [&](auto& s) { Bake(s, w, 1); })->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("bake/4_threads", [&](auto& s) { Bake(s, w, 4); })->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("load", [&](auto& s) { Load(s, w); })->Unit(kMillisecond);
    benchmark::RegisterBenchmark("load/file_only", [&](auto& s) { ReadFile(s, w); })->Unit(kMillisecond);
    struct PathCase {
        const char* suffix;
        PathMode mode;
    };
    const PathCase modes[] = {{"vs_refs", PathMode::Refs}, {"cached_ends_vs_lookup", PathMode::Nearest}, {"cold_vs_nearest", PathMode::NearestCold}};
    for (const Route& r : kRoutes) {
        // Short routes take so little time that 32 are timed together; the others are timed
        // singly.
        int batch = std::string(r.name) == "short" ? 32 : 1;
        for (const PathCase& m : modes) {
            std::string name = std::string("path/") + r.name + "/" + m.suffix;
            // r, m and batch are captured by value because the loop variables are gone by the time
            // the benchmark runs.
            benchmark::RegisterBenchmark(name.c_str(), [&w, r, m, batch](auto& s) { Path(s, w, r, m.mode, batch); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    // The fixed number of frames makes the walked metres comparable from run to run; a count
    // chosen by the library would change how far the agents get.
    for (int n : {20, 50, 100}) {
        std::string name = "crowd/" + std::to_string(n) + "_agents";
        benchmark::RegisterBenchmark(name.c_str(), [&w, n](auto& s) { Crowd(s, w, n); })
            ->Unit(kMillisecond)
            ->Iterations(kCrowdFrames);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine goes first, since its data directory is the one deleted next. From here on w.nav
    // no longer points to anything.
    w.engine.reset();
    std::error_code ec;
    // With the error code, a failed delete is ignored instead of throwing at the end of a finished
    // run.
    std::filesystem::remove_all(options.dataDir, ec);
    return 0;
}
