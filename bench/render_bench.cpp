// The window's cost on the level (scene 4) at 1280x720 under whatever OpenGL the
// display offers (Mesa's software renderer under xvfb-run): the CPU time of one
// frame's submission (the walk of the world, culling, batching and the GL calls,
// the GPU's own work waited out untimed), and whole frames a second, with and
// without the sun's shadow, and with 200 cars of one mesh added (instancing keeps
// their draw calls flat). Without a display it says so and measures nothing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unordered_map>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Camera.h"
#include "render/DrawBatches.h"
#include "render/FlatMesh.h"
#include "render/FrontEnd.h"
#include "render/Frustum.h"
#include "render/Matrix.h"
#include "render/SceneWalk.h"

namespace {
// Heap allocations of this program, to show a steady frame makes none.
size_t gAllocations = 0;
}  // namespace

// The replacements pair malloc with free; the compiler, seeing both in one file,
// takes the pair for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace fh;

struct Bench {
    render::FrontEnd front;
    std::unique_ptr<Engine> engine;
};

void Report(benchmark::State& state, const render::FrontEnd& front, size_t allocations, int64_t frames) {
    const auto& s = front.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["instances"] = s.instances;
    state.counters["uploads"] = s.uploads;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

// The submission alone: Draw, then the GPU's work waited for outside the clock.
void Submission(benchmark::State& state, Bench& b, bool shadows) {
    b.front.set_shadows(shadows);
    b.front.Draw(*b.engine);
    glFinish();
    size_t allocations = 0;
    for (auto _ : state) {
        size_t before = gAllocations;
        b.front.Draw(*b.engine);
        allocations += gAllocations - before;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, b.front, allocations, state.iterations());
}

// The front-end's own share of a submission, without a GL call: the walk of the
// world, every renderer's placement and bounds, culling and grouping for the view.
void WalkAndBatch(benchmark::State& state, Bench& b) {
    render::SceneWalk walk;
    render::DrawBatches batches;
    const Camera* cam = Camera::main();
    if (!cam) {
        state.SkipWithError("no game camera");
        return;
    }
    // Bounds are made once per mesh at upload; here once before the clock.
    std::unordered_map<const Mesh*, render::BoundingSphere> bounds;
    walk.Collect(*b.engine);
    for (const Renderer* r : walk.renderers()) bounds.emplace(r->mesh().get(), render::BoundsOf(*r->mesh()));
    for (auto _ : state) {
        walk.Collect(*b.engine);
        const render::Mat4 viewProj = render::ProjectionMatrix(*cam) * render::ViewMatrix(*cam);
        const render::Frustum frustum(viewProj);
        const Vector3 eye = cam->transform()->position();
        batches.Clear();
        for (const Renderer* r : walk.renderers()) {
            const render::Mat4 world = render::Mat4::World(*r->transform());
            const render::BoundingSphere& local = bounds[r->mesh().get()];
            const Vector3 centre = world.TransformPoint(local.centre);
            const float radius = local.radius * world.MaxAxisScale();
            const float distance = Vector3::Distance(centre, eye);
            if (!cam->Draws(r->gameObject()->layer(), std::max(0.0f, distance - radius))) continue;
            if (!frustum.Intersects(centre, radius)) continue;
            batches.Add(r->mesh().get(), render::Instance::Of(world, r->color()), distance, distance - radius);
        }
        batches.Build();
        benchmark::DoNotOptimize(batches.opaque().data());
    }
    state.counters["renderers"] = static_cast<double>(walk.renderers().size());
    state.counters["objects_walked"] = static_cast<double>(walk.objectsVisited());
    state.counters["drawn"] = static_cast<double>(batches.size());
}

// Whole frames: drawn, rendered and shown.
void Frames(benchmark::State& state, Bench& b, bool shadows) {
    b.front.set_shadows(shadows);
    for (auto _ : state) {
        b.front.Draw(*b.engine);
        b.front.Present();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Report(state, b.front, 0, 0);
}

// Two hundred cars of one shared mesh along the farm road in front of the camera.
void AddCars(Engine& engine) {
    auto car = Mesh::Box({1.8f, 1.4f, 4.2f});
    Scene* scene = engine.activeScene();
    for (int i = 0; i < 200; ++i) {
        GameObject* go = scene->CreateGameObject("BenchCar" + std::to_string(i));
        go->transform()->set_position({static_cast<float>(i % 20) * 6.0f - 60, 0.7f, static_cast<float>(i / 20) * 9.0f});
        auto* r = go->AddComponent<Renderer>();
        r->set_mesh(car);
        r->set_color({0.2f + 0.004f * static_cast<float>(i), 0.4f, 0.8f, 1});
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench b;
    render::FrontEndOptions options;
    options.window = {1280, 720, false, "farmhaul render_bench"};
    std::string error;
    render::WindowFailure failure = render::WindowFailure::None;
    if (!b.front.Open(options, error, failure)) {
        std::printf("render_bench: %s; nothing measured (run it under xvfb-run for the software renderer)\n",
                    error.c_str());
        return 0;
    }
    std::printf("render_bench: %s\n", b.front.window().Describe().c_str());
    const auto dataDir = std::filesystem::temp_directory_path() / "farmhaul-render-bench";
    std::filesystem::remove_all(dataDir);
    app::CommandLine cl;
    cl.scene = 4;
    cl.platform.engine.dataDir = dataDir;
    cl.platform.engine.headless = false;
    cl.platform.setupLog = [](Logger& log) { log.SetSink([](const LogRecord&) {}); };
    b.engine = app::StartGame(cl, cl.platform);
    if (!b.engine) return 1;
    for (int i = 0; i < 60; ++i) b.engine->Step();

    // The first frame sends every mesh to the GPU.
    auto start = std::chrono::steady_clock::now();
    b.front.Draw(*b.engine);
    glFinish();
    double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("render_bench: first frame %.1f ms with %d mesh uploads; %zu meshes on the GPU\n", firstMs,
                b.front.stats().uploads, b.front.meshesOnGpu());

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("level/walk_and_batch", [&](auto& s) { WalkAndBatch(s, b); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("level/submission", [&](auto& s) { Submission(s, b, true); })->Unit(kMillisecond);
    benchmark::RegisterBenchmark("level/submission_no_shadows", [&](auto& s) { Submission(s, b, false); })
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("level/frame", [&](auto& s) { Frames(s, b, true); })->Unit(kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("level/frame_no_shadows", [&](auto& s) { Frames(s, b, false); })
        ->Unit(kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("level_200_cars/submission", [&](auto& s) {
        static bool added = false;
        if (!added) {
            AddCars(*b.engine);
            b.engine->Step();
            added = true;
        }
        Submission(s, b, true);
    })->Unit(kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    b.engine->Shutdown();
    b.engine.reset();
    b.front.Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
