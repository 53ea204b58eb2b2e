// The level's traffic per frame: a frame of the engine with 400 traffic cars
// driving their lanes, with 200 of them, and with none (the same ground and
// engine, so what is left is the frame's own floor). The three alternate in
// blocks, so a machine that speeds up or slows down mid-run moves all alike;
// the figures are the medians of the blocks and of the pairwise ratios. Then
// the built-in player's watch for traffic ahead: one sphere swept 160 m along
// a lane over the traffic cars' layer, as it sweeps once a frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Interleave.h"
#include "common/Layers.h"
#include "content/level/TrafficCars.h"
#include "level/GameManager.h"
#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "world/LifeSpawner.h"
#include "world/WayPoint.h"

using namespace fh;

namespace {

constexpr int kLoops = 8;           // one spawner each
constexpr int kCarsPerLoop = 50;
constexpr float kLoopSide = 400;    // metres
constexpr float kPointSpacing = 20;
constexpr int kBlocks = 15;
constexpr int kFramesPerBlock = 120;
constexpr int kSettleFrames = 10;   // after cars are shown or hidden, before timing
constexpr int kSweeps = 2000;       // per block of the traffic watch
constexpr float kSweepLength = 160;  // metres, the watch's longest
constexpr float kSweepRadius = 1.2f;

// A square loop of lane points around `origin`, as children of a new spawner.
LifeSpawner* Loop(Scene& scene, Vector3 origin, GameObject* holder) {
    GameObject* root = scene.CreateGameObject("Spawner");
    std::vector<WayPoint*> points;
    const int perSide = static_cast<int>(kLoopSide / kPointSpacing);
    const Vector3 corners[] = {{0, 0, 0}, {kLoopSide, 0, 0}, {kLoopSide, 0, kLoopSide}, {0, 0, kLoopSide}};
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < perSide; ++i) {
            const Vector3 a = corners[side], b = corners[(side + 1) % 4];
            GameObject* go = scene.CreateGameObject("Point", root->transform());
            go->transform()->SetPositionAndRotation(origin + a + (b - a) * (static_cast<float>(i) / perSide),
                                                    Quaternion::LookRotation(b - a));
            points.push_back(go->AddComponent<WayPoint>());
            points.back()->Width = 0.3f;
        }
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->NextWayPoint = points[(i + 1) % points.size()];
        points[(i + 1) % points.size()]->PreviousWayPoint = points[i];
    }
    auto* spawner = root->AddComponent<LifeSpawner>();
    spawner->NumberToSpawn = kCarsPerLoop;
    spawner->Traffic = content::level::TrafficCarTemplates();
    spawner->SpawnerObject = holder;
    return spawner;
}

Vector3 LoopOrigin(int i) { return {(i % 4) * (kLoopSide + 50) - 900, 0, (i / 4) * (kLoopSide + 50) - 450}; }

// Microseconds a sweep along the loops' first sides, and how many met a car.
double Sweeps(PhysicsWorld& world, int& hits) {
    QueryFilter filter;
    filter.layerMask = layers::Mask(layers::kTraffic);
    filter.triggers = QueryTriggerInteraction::Ignore;
    RaycastHit hit;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSweeps; ++i) {
        const Vector3 from = LoopOrigin(i % kLoops) + Vector3((i / kLoops) % 360 + 1.0f, 1.0f, 0);
        hits += world.queries().SphereCast(from, kSweepRadius, Vector3::right(), kSweepLength, hit, filter);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kSweeps;
}

double Frames(Engine& engine, int n) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) engine.Step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / n;
}

// The three sides in alternating blocks, then the traffic watch's sweeps; prints the figures.
template <class Show>
void TimedRuns(Engine& engine, Show& show) {
    std::vector<double> full, half, none, ratios;
    for (int b = 0; b < kBlocks; ++b) {
        show(kLoops);
        full.push_back(Frames(engine, kFramesPerBlock));
        show(kLoops / 2);
        half.push_back(Frames(engine, kFramesPerBlock));
        show(0);
        none.push_back(Frames(engine, kFramesPerBlock));
        ratios.push_back(full.back() / half.back());
    }
    const double f = bench::Median(full), h = bench::Median(half), n = bench::Median(none);
    const double carsHalf = kLoops / 2 * kCarsPerLoop, carsFull = kLoops * kCarsPerLoop;
    std::printf("traffic frame, median of %d blocks of %d frames:\n", kBlocks, kFramesPerBlock);
    std::printf("  %4.0f cars %8.1f us\n  %4.0f cars %8.1f us\n     0 cars %8.1f us (the frame without traffic)\n",
                carsFull, f, carsHalf, h, n);
    std::printf("  %.0f cars cost %.2f of %.0f (goal: at most 2.1); traffic alone %.2f\n", carsFull,
                bench::Median(ratios), carsHalf, (f - n) / std::max(h - n, 1e-9));
    std::printf("  %.0f cars: %.2f %% of the 16.7 ms frame (goal: at most 3 %%), %.2f us a car\n", carsHalf,
                h / 16667.0 * 100.0, (h - n) / carsHalf);
    show(kLoops);
    PhysicsWorld& world = *engine.GetService<PhysicsWorld>();
    std::vector<double> sweeps;
    int hits = 0;
    for (int b = 0; b < kBlocks; ++b) {
        engine.Step();
        sweeps.push_back(Sweeps(world, hits));
    }
    const double sweep = bench::Median(sweeps);
    std::printf("traffic watch: one %.0f m sweep among %.0f cars %.2f us (%.3f %% of the frame), %.0f %% met a car\n",
                kSweepLength, carsFull, sweep, sweep / 16667.0 * 100.0, 100.0 * hits / (kBlocks * kSweeps));
}

}  // namespace

// `traffic_bench --only CARS [FRAMES]`: only frames with that many cars (a multiple of
// the cars on a loop), untimed, for a profiler's counts of one side at a time.
int main(int argc, char** argv) {
    int onlyCars = -1, onlyFrames = 600;
    if (argc >= 3 && std::string(argv[1]) == "--only") {
        onlyCars = std::atoi(argv[2]);
        if (argc >= 4) onlyFrames = std::atoi(argv[3]);
        if (onlyCars < 0 || onlyCars > kLoops * kCarsPerLoop || onlyCars % kCarsPerLoop != 0 || onlyFrames <= 0) {
            std::fprintf(stderr, "traffic_bench: --only takes 0 to %d cars in steps of %d, and a positive frame count\n",
                         kLoops * kCarsPerLoop, kCarsPerLoop);
            return 2;
        }
    }
    PlatformOptions options;
    options.engine.dataDir = std::filesystem::temp_directory_path() / "farmhaul-traffic-bench";
    std::filesystem::remove_all(options.engine.dataDir);
    options.setupLog = [](Logger& l) { l.SetSink([](const LogRecord&) {}); };
    std::unique_ptr<Engine> engine = CreateEngine(options);
    engine->CreateEmptyScene();
    Scene& scene = *engine->activeScene();
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->set_size({4000, 1, 4000});
    // The player stands far off, so every car drives and measures its distance each frame.
    GameObject* player = scene.CreateGameObject("Player");
    player->transform()->set_position({-1500, 0, -1500});
    scene.CreateGameObject("GameManager")->AddComponent<GameManager>()->ActivePlayer = player;
    std::vector<GameObject*> holders;
    for (int i = 0; i < kLoops; ++i) {
        holders.push_back(scene.CreateGameObject("Cars"));
        Loop(scene, LoopOrigin(i), holders.back());
    }
    Frames(*engine, kCarsPerLoop + 60);  // one copy per frame and spawner, then under way
    auto show = [&](int loops) {
        for (int i = 0; i < kLoops; ++i) holders[static_cast<size_t>(i)]->SetActive(i < loops);
        Frames(*engine, kSettleFrames);
    };
    if (onlyCars >= 0) {
        show(onlyCars / kCarsPerLoop);
        Frames(*engine, onlyFrames);
    } else {
        TimedRuns(*engine, show);
    }
    engine->Shutdown();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.engine.dataDir, ec);
    return 0;
}
