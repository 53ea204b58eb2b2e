// Per-frame dispatch cost of the engine core, and the cost of saving the store, each
// against its floor measured in the same run: the two sides alternate in blocks
// (A B A B ...), so a machine that speeds up or slows down mid-run moves both alike.
// Each case reports the median block of either side and the median of the pairwise
// ratios.
#include <benchmark/benchmark.h>

#include "Interleave.h"
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/boot/Platform.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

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

struct Ticker : Behaviour {
    int ticks = 0;
    Ticker() { Operation("Tick", [this] { ++ticks; }); }
};

std::filesystem::path BenchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("farmhaul-bench-") + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<Engine> QuietEngine(const char* name, std::vector<std::string> trace = {}) {
    PlatformOptions o;
    o.engine.dataDir = BenchDir(name);
    o.trace = std::move(trace);
    o.setupLog = [](Logger& l) { l.SetSink([](const LogRecord&) {}); };
    return CreateEngine(o);
}

using bench::Interleave;
using bench::Paired;

void Report(benchmark::State& state, const Paired& p, const char* a, const char* b) {
    state.counters[std::string(a) + "_us"] = p.a;
    state.counters[std::string(b) + "_us"] = p.b;
    state.counters["ratio"] = p.ratio;
}

// One frame with 2000 components that have a per-frame step, of two types, against the
// same 2000 Update calls made directly over a plain array: the floor for dispatch.
void BM_FrameVsRawCalls2000(benchmark::State& state) {
    auto engine = QuietEngine("dispatch");
    Scene& scene = engine->CreateEmptyScene();
    std::vector<Component*> comps;
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = scene.CreateGameObject("obj" + std::to_string(i));
        comps.push_back(i % 2 ? static_cast<Component*>(go->AddComponent<Spinner>()) : go->AddComponent<Mover>());
    }
    engine->Step();
    auto frame = [&] { engine->Step(); };
    auto raw = [&] {
        for (Component* c : comps) c->Update();
        benchmark::ClobberMemory();
    };
    Paired p;
    for (auto _ : state) p = Interleave(40, 100, frame, raw);
    Report(state, p, "engine", "raw");
}
BENCHMARK(BM_FrameVsRawCalls2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 2000 due invokes of components' own operations, run by the scheduler, against
// calling the same 2000 callables directly.
void BM_InvokesVsRawCalls2000(benchmark::State& state) {
    auto engine = QuietEngine("invoke");
    Scene& scene = engine->CreateEmptyScene();
    std::vector<std::function<void()>> direct;
    for (int i = 0; i < 2000; ++i) {
        auto* t = scene.CreateGameObject("ticker" + std::to_string(i))->AddComponent<Ticker>();
        t->InvokeRepeating("Tick", 0.0f, 0.0f);  // due every frame
        direct.push_back([t] { ++t->ticks; });
    }
    TimeState time = engine->time();
    auto invokes = [&] {
        ++time.frameCount;
        engine->scheduler().RunDueInvokes(time);
    };
    auto raw = [&] {
        for (auto& f : direct) f();
        benchmark::ClobberMemory();
    };
    Paired p;
    for (auto _ : state) p = Interleave(40, 100, invokes, raw);
    Report(state, p, "invokes", "raw");
}
BENCHMARK(BM_InvokesVsRawCalls2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A screen's answer button found by path in a scene of 2000 objects built before it
// (so the whole scene is walked), against scanning the same objects' names in a flat
// array and following the path below the match.
void BM_UIFindVsRawScan2000(benchmark::State& state) {
    auto engine = QuietEngine("find");
    Scene& scene = engine->CreateEmptyScene();
    std::vector<GameObject*> flat;
    for (int i = 0; i < 2000; ++i) flat.push_back(scene.CreateGameObject("obj" + std::to_string(i)));
    GameObject* canvas = scene.CreateGameObject("Canvas");
    GameObject* panel = scene.CreateGameObject("TermsPanel", canvas->transform());
    scene.CreateGameObject("AcceptButton", panel->transform());
    flat.push_back(canvas);
    auto find = [&] { benchmark::DoNotOptimize(UI::Find("Canvas/TermsPanel/AcceptButton")); };
    auto raw = [&] {
        Transform* found = nullptr;
        for (GameObject* go : flat)
            if (go->name() == "Canvas" && (found = go->transform()->Find("TermsPanel/AcceptButton"))) break;
        benchmark::DoNotOptimize(found);
    };
    Paired p;
    for (auto _ : state) p = Interleave(40, 20, find, raw);
    Report(state, p, "find", "raw");
}
BENCHMARK(BM_UIFindVsRawScan2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1000 checks of whether "ui" is traced (every text set and input event asks), with
// tracing off (0) or another category on (1), against reading one atomic flag.
void BM_TraceCheckVsAtomic1000(benchmark::State& state) {
    auto engine = QuietEngine("trace", state.range(0) ? std::vector<std::string>{"scenes"} : std::vector<std::string>{});
    std::atomic<uint32_t> flags{state.range(0) ? 1u : 0u};
    auto check = [&] {
        int on = 0;
        for (int i = 0; i < 1000; ++i) on += Trace::Enabled("ui");
        benchmark::DoNotOptimize(on);
    };
    auto raw = [&] {
        int on = 0;
        for (int i = 0; i < 1000; ++i) on += (flags.load(std::memory_order_relaxed) & 2u) != 0;
        benchmark::DoNotOptimize(on);
    };
    Paired p;
    for (auto _ : state) p = Interleave(40, 100, check, raw);
    Report(state, p, "check", "atomic");
}
BENCHMARK(BM_TraceCheckVsAtomic1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1000 sets of a text to what it already shows (a score written every frame), with
// tracing off, against comparing the two strings.
void BM_TextSetUnchangedVsCompare1000(benchmark::State& state) {
    auto engine = QuietEngine("text");
    Scene& scene = engine->CreateEmptyScene();
    Text* text = scene.CreateGameObject("Score")->AddComponent<Text>();
    text->set_text("120");
    std::string shown = "120";
    auto set = [&] {
        for (int i = 0; i < 1000; ++i) text->set_text("120");
        benchmark::ClobberMemory();
    };
    auto raw = [&] {
        int same = 0;
        for (int i = 0; i < 1000; ++i) {
            std::string value = "120";
            same += value == shown;
            benchmark::DoNotOptimize(value);
        }
        benchmark::DoNotOptimize(same);
    };
    Paired p;
    for (auto _ : state) p = Interleave(40, 100, set, raw);
    Report(state, p, "set", "compare");
}
BENCHMARK(BM_TextSetUnchangedVsCompare1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The raw side of the store case: the same table, the same pragmas as the store's
// connection, 50 keys upserted in one transaction.
class RawStore {
public:
    explicit RawStore(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("open");
        Exec("PRAGMA journal_mode=WAL");
        Exec(kStoreSynchronous);
        Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
             "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)");
    }
    ~RawStore() { sqlite3_close(db_); }

    void Save50(int round) {
        Exec("BEGIN IMMEDIATE");
        sqlite3_stmt* upsert = nullptr;
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, 'int', ?2)", -1, &upsert,
                           nullptr);
        for (int k = 0; k < 50; ++k) {
            std::string key = "key" + std::to_string(k);
            sqlite3_reset(upsert);
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(upsert, 2, round * 100 + k);
            if (sqlite3_step(upsert) != SQLITE_DONE) Fail("insert");
        }
        sqlite3_finalize(upsert);
        Exec("COMMIT");
    }

private:
    // Keep in step with the store's own connection (Prefs.cpp).
    static constexpr const char* kStoreSynchronous = "PRAGMA synchronous=FULL";

    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
    void Fail(const char* what) {
        std::fprintf(stderr, "raw store: %s failed: %s\n", what, sqlite3_errmsg(db_));
        std::abort();
    }
    sqlite3* db_ = nullptr;
};

// A save of 50 changed keys (the store's work at a scene switch after a busy level)
// against raw SQLite doing the same transaction. The goal is under 1 ms a save.
void BM_StoreSave50VsRawSqlite(benchmark::State& state) {
    auto engine = QuietEngine("prefs");
    Prefs& prefs = *engine->GetService<Prefs>();
    RawStore raw(BenchDir("prefs-raw") / "raw.sqlite3");
    int storeRound = 0, rawRound = 0;
    auto store = [&] {
        ++storeRound;
        for (int k = 0; k < 50; ++k) prefs.SetInt("key" + std::to_string(k), storeRound * 100 + k);
        prefs.Save();
    };
    auto rawSave = [&] { raw.Save50(++rawRound); };
    Paired p;
    for (auto _ : state) p = Interleave(20, 25, store, rawSave);
    Report(state, p, "store", "sqlite");
}
BENCHMARK(BM_StoreSave50VsRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
