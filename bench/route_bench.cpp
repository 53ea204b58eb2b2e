// The route line recomputed every frame: the route line builder's per-frame step
// (ground ray, path query, both lines, the frame's corner list) against the raw
// calls it is made of (the same ray, query and line writes into reused storage),
// on a 300 m town of blocks where the route turns at several corners. The two
// sides run in alternating blocks; the counters give both times per frame and
// builder / raw (goal: at most 1.10).
#include <benchmark/benchmark.h>

#include "Interleave.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "navigation/mapPathCreator.h"
#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace {

using namespace fh;

constexpr float kTown = 300.0f;
constexpr float kBlock = 50.0f;
constexpr float kStreet = 12.0f;
constexpr int kGroundLayer = 8;

using bench::Interleave;
using bench::Paired;

GameObject* At(Scene& s, std::string name, Vector3 p) {
    GameObject* go = s.CreateGameObject(std::move(name));
    go->transform()->set_position(p);
    return go;
}

// Ground with a collider, and blocks of buildings between the streets.
void BuildTown(Scene& s) {
    GameObject* ground = At(s, "Ground", {kTown / 2, 0, kTown / 2});
    ground->AddComponent<NavMeshSource>()->SetMesh(Mesh::Quad(kTown, kTown));
    GameObject* floor = At(s, "Floor", {kTown / 2, -0.1f, kTown / 2});
    floor->set_layer(kGroundLayer);
    floor->AddComponent<BoxCollider>()->set_size({kTown, 0.2f, kTown});
    const float side = kBlock - kStreet;
    for (float x = kBlock / 2; x < kTown; x += kBlock)
        for (float z = kBlock / 2; z < kTown; z += kBlock) {
            auto* house = At(s, "Block", {x, side / 4, z})->AddComponent<NavMeshSource>();
            house->SetBox({side, side / 2, side});
            house->set_notWalkable(true);
        }
}

void BM_RouteLineFrameVsRawCalls(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "farmhaul-route-bench";
    std::filesystem::create_directories(dir);
    PlatformOptions o;
    o.engine.dataDir = dir;
    o.setupLog = [](Logger& l) { l.SetSink([](const LogRecord&) {}); };
    auto engine = CreateEngine(o);
    Scene& s = engine->CreateEmptyScene();
    BuildTown(s);
    engine->GetService<NavMesh>()->BakeNow(s);

    auto* game = At(s, "GameManager", {})->AddComponent<GameManager>();
    GameObject* truck = At(s, "Truck", {6, 1, 6});  // a street corner
    game->ActivePlayer = truck;
    GameObject* end = At(s, "PickUpPoint", {kTown - 6, 0, kTown - 56});
    auto* mapLine = At(s, "MapLine", {})->AddComponent<LineRenderer>();
    auto* roadLine = At(s, "RoadLine", {})->AddComponent<LineRenderer>();
    auto* builder = At(s, "RouteLine", {})->AddComponent<mapPathCreator>();
    builder->lineRenderer = mapLine;
    builder->onRoadLineRenderer = roadLine;
    builder->lineOffset = {0, -115, 0};
    builder->RoadlineOffset = {0, 0.2f, 0};
    builder->rayCastDistance = 5;
    builder->_LayerMask = 1 << kGroundLayer;
    builder->SetTarget(end);
    engine->Step();

    NavMeshPath rawPath;
    std::vector<Vector3> rawMap, rawRoad;
    auto raw = [&] {
        RaycastHit hit;
        Vector3 start = builder->StartTransform;
        if (Physics::Raycast(truck->transform()->position(), -Vector3::up(), hit, 5, 1 << kGroundLayer)) start = hit.point;
        NavMesh::CalculatePath(start, end->transform()->position(), NavMesh::AllAreas, rawPath);
        rawMap.assign(rawPath.corners.begin(), rawPath.corners.end());
        rawRoad.assign(rawPath.corners.begin(), rawPath.corners.end());
        for (Vector3& p : rawMap) p += Vector3{0, -115, 0};
        for (Vector3& p : rawRoad) p += Vector3{0, 0.2f, 0};
        mapLine->SetPositions(rawMap);
        roadLine->SetPositions(rawRoad);
        benchmark::ClobberMemory();
    };
    auto frameStep = [&] {
        builder->Update();
        benchmark::ClobberMemory();
    };
    Paired p;
    for (auto _ : state) p = Interleave(40, 200, frameStep, raw);
    state.counters["builder_us"] = p.a;
    state.counters["raw_us"] = p.b;
    state.counters["ratio"] = p.ratio;
    state.counters["corners"] = static_cast<double>(mapLine->positionCount());
    engine->Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RouteLineFrameVsRawCalls)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
