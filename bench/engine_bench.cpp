// Per-frame dispatch cost of the engine core, and the cost of saving the store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/boot/Platform.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/prefs/Prefs.h"

using namespace fh;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};
struct Mover : Behaviour {
    float distance = 0;
    void Update() override { distance += Time::deltaTime(); }
};

std::filesystem::path BenchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("farmhaul-bench-") + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<Engine> QuietEngine(const char* name) {
    PlatformOptions o;
    o.engine.dataDir = BenchDir(name);
    o.setupLog = [](Logger& l) { l.SetSink([](const LogRecord&) {}); };
    return CreateEngine(o);
}

// One frame with 2000 components that have a per-frame step, of two types.
void BM_FrameDispatch2000(benchmark::State& state) {
    auto engine = QuietEngine("dispatch");
    Scene& scene = engine->CreateEmptyScene();
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = scene.CreateGameObject("obj" + std::to_string(i));
        if (i % 2) go->AddComponent<Spinner>(); else go->AddComponent<Mover>();
    }
    engine->Step();
    for (auto _ : state) engine->Step();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameDispatch2000)->Unit(benchmark::kMicrosecond);

// The same work as direct virtual calls over a plain array: the floor for dispatch.
void BM_RawVirtualCalls2000(benchmark::State& state) {
    auto engine = QuietEngine("raw");
    Scene& scene = engine->CreateEmptyScene();
    std::vector<Component*> comps;
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = scene.CreateGameObject("obj" + std::to_string(i));
        comps.push_back(i % 2 ? static_cast<Component*>(go->AddComponent<Spinner>()) : go->AddComponent<Mover>());
    }
    for (auto _ : state)
        for (Component* c : comps) c->Update();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_RawVirtualCalls2000)->Unit(benchmark::kMicrosecond);

// A save of 50 changed keys: the store's work at a scene switch after a busy level.
void BM_StoreWrite50AndSave(benchmark::State& state) {
    auto engine = QuietEngine("prefs");
    Prefs& prefs = *engine->GetService<Prefs>();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < 50; ++k) prefs.SetInt("key" + std::to_string(k), round * 100 + k);
        prefs.Save();
    }
}
BENCHMARK(BM_StoreWrite50AndSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
