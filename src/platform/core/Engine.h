#pragma once
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/UpdateLists.h"

namespace fh {

class Component;
class GameObject;

// The loaded scenes, held in place: walking them allocates nothing.
class LoadedSceneList {
public:
    void Add(Scene* scene) {
        if (scene && count_ < scenes_.size()) scenes_[count_++] = scene;
    }
    Scene* const* begin() const { return scenes_.data(); }
    Scene* const* end() const { return scenes_.data() + count_; }
    size_t size() const { return count_; }

private:
    std::array<Scene*, 2> scenes_{};
    size_t count_ = 0;
};

// Says when a pending asynchronous scene load's tasks count as finished, and what
// progress they show. The tasks run on worker threads, so by themselves they finish
// after a number of frames that depends on the real clock: a recorded run notes what
// each frame saw, and its replay makes each frame see the same.
class SceneLoadGate {
public:
    struct Tasks {
        bool finished = false;
        float progress = 0;  // 0..1, the mean over the load's tasks
    };
    virtual ~SceneLoadGate() = default;
    // At the end of each frame an asynchronous load waits on its tasks, with what they
    // say now; the frame goes by the answer. Said finished before they are, the engine
    // waits for them. In the frame that starts them, `now.finished` is false and the
    // answer's is not looked at (a load never switches in the frame it starts).
    virtual Tasks Decide(int buildIndex, Tasks now) = 0;
};

struct EngineOptions {
    std::filesystem::path dataDir;  // where services keep their files
    uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;  // headless frame time
    bool headless = true;
    // Real time an orderly quit gives services to finish work out in the real world.
    double quitGraceSeconds = 2.0;
};

// One engine instance: the objects of the loaded scenes, the clocks, the frame loop
// and the platform services. There is one current engine at a time; creating one
// starts a new "process" for every process-wide game value.
//
// Contract of the frame loop:
//  - Waking up: when a scene is activated, its objects (and those its builder sent to
//    the survivors' scene) get Awake and OnEnable together, ordered by their types'
//    execution order and then by hierarchy (see Component); a template copy wakes
//    the same way as one unit with whatever its builder made.
//  - A frame: starts, physics steps (FixedUpdate, then the world), pointer press
//    and drag callbacks, Update, due invokes and sequences, LateUpdate, drawing,
//    end-of-frame waits, then the destruction of what was destroyed during the
//    frame, then a pending scene switch.
//    Nothing is freed while the frame calls game code: a scene unloaded inside it
//    is torn down at once and released when the frame ends.
//  - Real time: the fixed headless frame runs flat out, except while platform work is
//    out in the real world (RealWorldWorkPending): then it never lets simulated time
//    run ahead of the real time passed since that work began.
//  - Quitting: Shutdown saves, gives services one shared grace of real time to drain
//    (options().quitGraceSeconds), cancels load tasks, unloads every scene and stops
//    the services.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    const EngineOptions& options() const { return options_; }
    Logger& log() { return log_; }
    TimeState& time() { return time_; }
    ScreenState& screen() { return screen_; }
    RandomSource& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    UpdateLists& updates() { return updates_; }

    // Services, found by type; they join the frame loop in the order added.
    template <class S>
    S& AddService(std::unique_ptr<S> service) {
        S* raw = service.get();
        services_.push_back(std::move(service));
        serviceIndex_[std::type_index(typeid(S))] = raw;
        return *raw;
    }
    template <class S>
    S* GetService() const {
        auto it = serviceIndex_.find(std::type_index(typeid(S)));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Scenes by build index and name; the builder fills a fresh scene.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(sceneDefs_.size()); }
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    int BuildIndexOf(std::string_view name) const;  // -1 when unknown
    bool HasScene(int buildIndex) const { return sceneDefs_.count(buildIndex) > 0; }
    // Loads a scene at once (tests, start-up): unloads the current one first.
    Scene& LoadSceneNow(int buildIndex);
    // An empty scene made active at once (tests build into it).
    Scene& CreateEmptyScene(std::string name = "Test", int buildIndex = -1);
    Scene* activeScene() const { return active_.get(); }
    // Counts scene activations, so a watcher can tell a new scene from one that
    // happens to sit where the last one was.
    uint64_t sceneActivations() const { return sceneActivations_; }
    // Where GameObject::Create puts new objects: the scene being built, else the active one.
    Scene* sceneForNewObjects() const { return buildTarget_ ? buildTarget_ : active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    int loadedSceneCount() const { return active_ ? 1 : 0; }
    LoadedSceneList LoadedScenes() const;  // the active scene, then the survivors' scene

    // The frame loop.
    // One frame of options().frameTime; first waits for real time to catch up while
    // real-world work is pending.
    void Step();
    void Step(double realDt);  // one frame of realDt unscaled seconds (a window's timer)
    void RunFor(double seconds);
    // True while a service waits on the real world or the pending scene load has
    // tasks still running on worker threads.
    bool RealWorldWorkPending() const;
    // Null: the load tasks themselves decide (see SceneLoadGate).
    void set_sceneLoadGate(SceneLoadGate* gate) { loadGate_ = gate; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Orderly quit: services save and shut down; scenes are unloaded.
    void Shutdown();

    // Object bookkeeping used by GameObject, Component and Object.
    uint64_t NextInstanceId() { return ++lastId_; }
    void MarkForDestroy(Object* target);
    bool activationSuspended() const { return suspendActivation_ > 0; }
    void SuspendActivation() { ++suspendActivation_; }
    void ResumeActivation() { --suspendActivation_; }
    void QueueStart(Component* c);
    bool buildingScene() const { return buildTarget_ != nullptr; }
    // Objects made while a template copy holds activation back (the copy, and whatever
    // its builder makes elsewhere): they wake together once it ends. A scene build wakes
    // its objects itself when the scene is activated.
    void HoldBack(GameObject* go);
    void WakeHeldBack();
    bool inFrame() const { return inFrame_; }
    // True while game code runs: in a frame, or while a scene loaded at once from
    // outside one wakes up (LoadSceneNow). What is fed to the input then is the game's own.
    bool inGameCode() const { return inFrame_ || activating_ > 0; }

private:
    struct SceneDef {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        // A constructor of its own: clang cannot default-construct a nested struct with
        // member initialisers inside optional::emplace before the engine class is complete.
        explicit PendingLoad(int index) : buildIndex(index) {}
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;  // null for an immediate load
        std::unique_ptr<Scene> scene;        // built, waiting for its tasks
        std::vector<std::future<void>> tasks;
        std::vector<std::shared_ptr<LoadProgress>> progress;
    };

    struct WakeEntry {
        std::shared_ptr<Component> component;
        std::shared_ptr<GameObject> object;
    };

    void PaceToRealTime();
    void AdvanceClocks(double realDt);
    void WakeTogether(const std::vector<GameObject*>& tops);
    static bool StaysAsleep(const GameObject& go);
    void CollectForWake(GameObject& go, bool parentAsleep, std::unordered_set<const GameObject*>& seen,
                        std::vector<WakeEntry>& out);
    void RunStarts();
    void RunFixedSteps();
    void FlushDestroyed();
    void ProcessSceneLoad();
    std::unique_ptr<Scene> BuildScene(int buildIndex);
    void ActivateScene(std::unique_ptr<Scene> scene);
    void UnloadActiveScene();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void TearDown(GameObject& go);
    void TearDownComponent(Component& c);
    void TearDownScene(Scene& scene);
    void Orphan(GameObject& go);
    SceneLoadGate::Tasks AskLoadGate(PendingLoad& load, bool mayFinish);
    void UpdateAsyncProgress(PendingLoad& load, float tasksProgress);
    void DropPendingLoad();

    EngineOptions options_;
    Logger log_;
    TimeState time_;
    ScreenState screen_;
    RandomSource random_;
    Scheduler scheduler_;
    UpdateLists updates_;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::map<std::type_index, EngineService*> serviceIndex_;
    std::map<int, SceneDef> sceneDefs_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;  // unloaded during this frame
    Scene* buildTarget_ = nullptr;
    std::optional<PendingLoad> pendingLoad_;
    SceneLoadGate* loadGate_ = nullptr;
    std::vector<std::future<void>> draining_;  // tasks of replaced loads, cancelled, left to finish
    struct StartEntry {
        Component* component;
        std::weak_ptr<const Object> alive;
    };
    std::vector<StartEntry> startQueue_;
    std::vector<std::shared_ptr<Object>> destroyQueue_;
    std::vector<std::weak_ptr<Object>> heldBack_;
    double fixedAccumulator_ = 0;
    // Pacing against the real clock: where both clocks stood when pending work began.
    bool pacing_ = false;
    std::chrono::steady_clock::time_point paceRealStart_{};
    double paceSimStart_ = 0;
    uint64_t lastId_ = 0;
    uint64_t sceneActivations_ = 0;
    int suspendActivation_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    int activating_ = 0;
    bool shutDown_ = false;
};

// Holds back Awake and OnEnable while a unit of objects is built, however the
// building ends (a builder may throw).
class ActivationPause {
public:
    explicit ActivationPause(Engine& engine) : engine_(engine) { engine_.SuspendActivation(); }
    ~ActivationPause() { engine_.ResumeActivation(); }
    ActivationPause(const ActivationPause&) = delete;
    ActivationPause& operator=(const ActivationPause&) = delete;

private:
    Engine& engine_;
};

}  // namespace fh
