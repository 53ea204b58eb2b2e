// The scene side of the engine: the build list, immediate and asynchronous loads,
// activating a built scene and tearing one down. The frame loop calls
// ProcessSceneLoad once, at the end of each frame.
#include "platform/core/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"

namespace fh {

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    sceneDefs_[buildIndex] = SceneDef{std::move(name), std::move(builder)};
}

int Engine::BuildIndexOf(std::string_view name) const {
    for (auto& [index, def] : sceneDefs_)
        if (def.name == name) return index;
    return -1;
}

void Engine::LoadScene(int buildIndex) {
    auto it = sceneDefs_.find(buildIndex);
    if (it == sceneDefs_.end()) {
        Debug::LogError(fmt::format("LoadScene: no scene with build index {}", buildIndex));
        return;
    }
    log_.Trace("scene", fmt::format("load started {} \"{}\"", buildIndex, it->second.name));
    DropPendingLoad();
    pendingLoad_.emplace(buildIndex);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    auto it = sceneDefs_.find(buildIndex);
    if (it == sceneDefs_.end()) {
        Debug::LogError(fmt::format("LoadSceneAsync: no scene with build index {}", buildIndex));
        return op;  // never completes, as a failed load should not switch
    }
    if (pendingLoad_) Debug::LogWarning("LoadSceneAsync: a scene load was pending; the newest request wins");
    log_.Trace("scene", fmt::format("async load started {} \"{}\"", buildIndex, it->second.name));
    DropPendingLoad();
    pendingLoad_.emplace(buildIndex);
    pendingLoad_->op = op;
    return op;
}

Scene& Engine::LoadSceneNow(int buildIndex) {
    // The builder and the wake-up are game code, whether or not a frame runs.
    ++activating_;
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{activating_};
    DropPendingLoad();
    if (sceneDefs_.find(buildIndex) == sceneDefs_.end()) {
        Debug::LogError(fmt::format("LoadScene: no scene with build index {}", buildIndex));
        return CreateEmptyScene("Empty", buildIndex);
    }
    log_.Trace("scene", fmt::format("load started {} \"{}\"", buildIndex, sceneDefs_[buildIndex].name));
    std::unique_ptr<Scene> scene = BuildScene(buildIndex);
    for (auto& task : scene->TakeLoadTasks()) {
        LoadProgress progress;
        task(progress);
    }
    ActivateScene(std::move(scene));
    return *active_;
}

Scene& Engine::CreateEmptyScene(std::string name, int buildIndex) {
    ActivateScene(std::make_unique<Scene>(buildIndex, std::move(name)));
    return *active_;
}

LoadedSceneList Engine::LoadedScenes() const {
    LoadedSceneList out;
    out.Add(active_.get());
    out.Add(persistent_.get());
    return out;
}

std::unique_ptr<Scene> Engine::BuildScene(int buildIndex) {
    const SceneDef& def = sceneDefs_.at(buildIndex);
    auto scene = std::make_unique<Scene>(buildIndex, def.name);
    scene->set_building(true);
    Scene* previousTarget = buildTarget_;
    buildTarget_ = scene.get();
    {
        ActivationPause pause(*this);
        try {
            if (def.builder) def.builder(*scene);
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("Building scene {} \"{}\" failed: {}", buildIndex, def.name, e.what()));
        }
        for (auto& s : services_) s->SceneBuilt(*scene);
    }
    buildTarget_ = previousTarget;
    scene->set_building(false);
    return scene;
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    ++activating_;
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{activating_};
    for (auto& s : services_) s->SaveState();
    UnloadActiveScene();
    // What the old scene's last calls wrote must reach the files now, not at the next save.
    for (auto& s : services_) s->SaveState();
    active_ = std::move(scene);
    active_->set_loaded(true);
    ++sceneActivations_;
    // Creation and enable run once every object exists. Objects the builder sent to
    // the survivors' scene wake up with the rest.
    std::vector<GameObject*> tops = active_->GetRootGameObjects();
    for (GameObject* root : persistent_->GetRootGameObjects()) tops.push_back(root);
    WakeTogether(tops);
    log_.Trace("scene", fmt::format("loaded {} \"{}\"", active_->buildIndex(), active_->name()));
}

void Engine::UnloadActiveScene() {
    if (!active_) return;
    for (auto& s : services_) s->SceneUnloading(*active_);
    TearDownScene(*active_);
    active_->set_loaded(false);
    // Unloaded from inside the frame (an operation loading a scene at once): its
    // objects read as destroyed now, their memory goes when the frame ends, so the
    // hook or operation that is running never runs on freed memory.
    if (inFrame_) {
        retiredScenes_.push_back(std::move(active_));
        return;
    }
    active_.reset();
}

void Engine::TearDownScene(Scene& scene) {
    // Last calls may create objects in this scene: go on until every object is down.
    for (bool more = true; more;) {
        more = false;
        auto keep = scene.objects();  // alive until all of this pass had their last calls
        for (GameObject* root : scene.GetRootGameObjects())
            if (!root->destroyed()) {
                TearDown(*root);
                more = true;
            }
        for (auto& go : keep)
            if (!go->destroyed()) {
                TearDown(*go);
                more = true;
            }
    }
    for (auto& go : scene.objects()) Orphan(*go);
}

SceneLoadGate::Tasks Engine::AskLoadGate(PendingLoad& load, bool mayFinish) {
    SceneLoadGate::Tasks now;
    float sum = 0;
    for (auto& p : load.progress) sum += std::clamp(p->value(), 0.0f, 1.0f);
    now.progress = load.progress.empty() ? 1.0f : sum / static_cast<float>(load.progress.size());
    now.finished = mayFinish && std::all_of(load.tasks.begin(), load.tasks.end(), [](auto& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!loadGate_) return now;
    SceneLoadGate::Tasks answer = loadGate_->Decide(load.buildIndex, now);
    answer.progress = std::isfinite(answer.progress) ? std::clamp(answer.progress, 0.0f, 1.0f) : now.progress;
    return answer;
}

void Engine::UpdateAsyncProgress(PendingLoad& load, float tasksProgress) {
    if (!load.op) return;
    // The last tenth is the switch itself.
    load.op->set_progress(0.1f + 0.8f * tasksProgress);
}

void Engine::DropPendingLoad() {
    if (!pendingLoad_) return;
    // The tasks of a replaced load end on their own (they touch no scene object):
    // destroying their futures here would stall the frame until they do. Told to stop,
    // a long one returns at its next check.
    for (auto& p : pendingLoad_->progress) p->Cancel();
    for (auto& f : pendingLoad_->tasks) draining_.push_back(std::move(f));
    // What it built goes like an unloaded scene: services let go of it, handles read empty.
    if (Scene* built = pendingLoad_->scene.get()) {
        for (auto& s : services_) s->SceneUnloading(*built);
        TearDownScene(*built);
    }
    pendingLoad_.reset();
}

void Engine::ProcessSceneLoad() {
    std::erase_if(draining_, [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (!pendingLoad_) return;
    PendingLoad& load = *pendingLoad_;
    if (!load.op) {
        int index = load.buildIndex;
        pendingLoad_.reset();
        std::unique_ptr<Scene> scene = BuildScene(index);
        for (auto& task : scene->TakeLoadTasks()) {
            LoadProgress progress;
            task(progress);
        }
        ActivateScene(std::move(scene));
        return;
    }
    if (!load.scene) {
        load.scene = BuildScene(load.buildIndex);
        for (auto& task : load.scene->TakeLoadTasks()) {
            auto progress = std::make_shared<LoadProgress>();
            load.progress.push_back(progress);
            load.tasks.push_back(std::async(std::launch::async, [task = std::move(task), progress] {
                task(*progress);
                progress->Report(1.0f);
            }));
        }
        UpdateAsyncProgress(load, AskLoadGate(load, false).progress);
        return;
    }
    const SceneLoadGate::Tasks tasks = AskLoadGate(load, true);
    UpdateAsyncProgress(load, tasks.progress);
    if (!tasks.finished) return;
    // Finished by the gate's word: the tasks' own end is waited for.
    for (auto& f : load.tasks) f.wait();
    if (!load.op->allowSceneActivation) {
        load.op->set_progress(0.9f);
        return;
    }
    for (auto& f : load.tasks) {
        try {
            f.get();
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("A load task of scene {} failed: {}", load.buildIndex, e.what()));
        }
    }
    auto op = load.op;
    auto scene = std::move(load.scene);
    pendingLoad_.reset();
    ActivateScene(std::move(scene));
    op->set_done();
}

}  // namespace fh
