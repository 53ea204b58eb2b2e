// The open world of the level: its navmesh's size, a route searched right across
// the map (the farm yard to the city's far corner) through the adapter beside raw
// Detour on the same mesh, and what loading the world costs, from its baked
// navmesh file and with a fresh bake. Peak RSS is reported after every run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "common/SceneNames.h"
#include "content/level/LevelWorld.h"
#include "content/level/WorldBuilder.h"
#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshPath.h"

namespace {

using namespace fh;
using content::level::LevelWorld;
using Clock = std::chrono::steady_clock;

// The city's north-east corner junction: the farthest road from the farm.
constexpr Vector3 kFarCorner{900.0f, 0.06f, 500.0f};

struct World {
    std::unique_ptr<Engine> engine;
    NavMesh* nav = nullptr;
    LevelWorld places;
    std::filesystem::path bakedFile;
};

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "level_bench: %s\n", what);
    std::exit(1);
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Resident now: the peak includes the bake's working memory, which is freed.
double RssMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void LoadLevel(World& w) {
    w.places = LevelWorld();
    w.engine->LoadSceneNow(scenes::kLevel);
    Check(w.nav->hasNavMesh(), "the level has no navmesh");
}

// Adapter and raw side in alternating rounds, so the machine's load falls on both.
class Pair {
public:
    template <class A, class R>
    void Round(A&& adapter, R&& raw) {
        first_ = !first_;
        if (first_) {
            Time(adapter_, adapter);
            Time(raw_, raw);
        } else {
            Time(raw_, raw);
            Time(adapter_, adapter);
        }
        ++calls_;
    }
    void Report(benchmark::State& state) const {
        double calls = static_cast<double>(calls_ > 0 ? calls_ : 1);
        state.counters["adapter_us"] = adapter_ / calls * 1e6;
        state.counters["raw_us"] = raw_ / calls * 1e6;
        state.counters["ratio"] = raw_ > 0 ? adapter_ / raw_ : 0;
    }

private:
    template <class F>
    static void Time(double& total, F& f) {
        auto t0 = Clock::now();
        f();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    bool first_ = false;
    long long calls_ = 0;
    double adapter_ = 0, raw_ = 0;
};

// Raw Detour: nearest polygons of both ends, the polygon corridor, the corners.
struct RawQuery {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    std::vector<dtPolyRef> polys;
    std::vector<float> straight;
    std::vector<unsigned char> flags;
    float extents[3];
    RawQuery(const NavMeshData& data, const NavMeshSettings& s)
        : polys(static_cast<size_t>(s.maxPathPolygons)), straight(static_cast<size_t>(s.maxPathPolygons + 2) * 3),
          flags(static_cast<size_t>(s.maxPathPolygons + 2)), extents{s.queryExtents.x, s.queryExtents.y, s.queryExtents.z} {
        query->init(data.mesh(), s.maxSearchNodes);
        filter.setIncludeFlags(data.FlagsForMask(NavMesh::AllAreas));
    }
    ~RawQuery() { dtFreeNavMeshQuery(query); }
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    dtPolyRef Nearest(Vector3 p, float* out) const {
        const float pos[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, extents, &filter, &ref, out);
        return ref;
    }
    int Path(dtPolyRef s, dtPolyRef e, const float* sp, const float* ep, int& visitedPolys) {
        int n = 0, corners = 0;
        query->findPath(s, e, sp, ep, &filter, polys.data(), &n, static_cast<int>(polys.size()));
        visitedPolys = n;
        query->findStraightPath(sp, ep, polys.data(), n, straight.data(), flags.data(), nullptr, &corners,
                                static_cast<int>(flags.size()));
        return corners;
    }
};

enum class RawMode { LookUpEnds, EndsKnown };

// The route line's query: every frame afresh, from the player to the target.
void AcrossTheMap(benchmark::State& state, World& w, RawMode mode) {
    content::level::Anchor yard;
    Check(w.places.Find("farm_yard", yard), "no farm_yard");
    const NavMeshData& data = *w.nav->data();
    RawQuery raw(data, w.nav->settings());
    float sp[3], ep[3];
    const dtPolyRef s = raw.Nearest(yard.position, sp), e = raw.Nearest(kFarCorner, ep);
    Check(s && e, "the route's ends are off the navmesh");
    NavMeshPath path;
    int rawCorners = 0, corridor = 0;
    auto adapter = [&] { benchmark::DoNotOptimize(NavMesh::CalculatePath(yard.position, kFarCorner, NavMesh::AllAreas, path)); };
    auto rawSide = [&] {
        if (mode == RawMode::EndsKnown) {
            rawCorners = raw.Path(s, e, sp, ep, corridor);
            return;
        }
        float a[3], b[3];
        dtPolyRef s0 = raw.Nearest(yard.position, a), e0 = raw.Nearest(kFarCorner, b);
        rawCorners = raw.Path(s0, e0, a, b, corridor);
    };
    Pair pair;
    for (auto _ : state) pair.Round(adapter, rawSide);
    Check(path.status == NavMeshPathStatus::PathComplete, "the route across the map is not complete");
    Check(rawCorners == static_cast<int>(path.corners.size()), "the raw and the adapter routes differ");
    pair.Report(state);
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["corridor_polys"] = corridor;
    state.counters["route_m"] = path.Length();
    state.counters["polys"] = data.polygonCount();
    state.counters["tiles"] = data.tileCount();
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The whole level world: table, layout, objects, colliders, and the navmesh
// read from its file or baked afresh.
void Load(benchmark::State& state, World& w, bool fresh) {
    double builtMs = 0;
    for (auto _ : state) {
        std::error_code ec;
        if (fresh) std::filesystem::remove(w.bakedFile, ec);
        auto t0 = Clock::now();
        LoadLevel(w);
        builtMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    state.counters["load_ms"] = builtMs / static_cast<double>(state.iterations());
    state.counters["polys"] = w.nav->data()->polygonCount();
    state.counters["rss_mb"] = RssMb();
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The world without its navmesh: what the scene build itself costs.
void BuildOnly(benchmark::State& state, World& w) {
    for (auto _ : state) {
        Scene& scene = w.engine->CreateEmptyScene("WorldOnly");
        LevelWorld places;
        Check(content::level::WorldBuilder(*w.engine).Build(places), "the world did not build");
        benchmark::DoNotOptimize(scene.objects().size());
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    World w;
    PlatformOptions options;
    options.engine.dataDir = std::filesystem::temp_directory_path() / "farmhaul-level-bench";
    std::filesystem::remove_all(options.engine.dataDir);
    w.engine = CreateEngine(options);
    w.nav = w.engine->GetService<NavMesh>();
    w.bakedFile = options.engine.dataDir / "level.navmesh";
    w.engine->RegisterScene(scenes::kLevel, scenes::kLevelName, [&w](Scene&) {
        Check(content::level::BuildWorld(*w.engine, w.places), "the world did not build");
    });
    LoadLevel(w);
    Check(std::filesystem::exists(w.bakedFile), "the bake was not kept");

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("path/farm_yard_to_far_corner/raw_looks_up_ends",
                                 [&](auto& s) { AcrossTheMap(s, w, RawMode::LookUpEnds); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("path/farm_yard_to_far_corner/raw_ends_known",
                                 [&](auto& s) { AcrossTheMap(s, w, RawMode::EndsKnown); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("world/build_only", [&](auto& s) { BuildOnly(s, w); })->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("world/load_from_baked_file", [&](auto& s) { Load(s, w, false); })
        ->Unit(kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("world/load_with_fresh_bake", [&](auto& s) { Load(s, w, true); })
        ->Unit(kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    w.engine->Shutdown();
    w.engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.engine.dataDir, ec);
    return 0;
}
