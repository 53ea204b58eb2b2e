#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

class GameObject;
class Transform;

// Reports the progress (0..1) of one load task running on a worker thread.
class LoadProgress {
public:
    void Report(float fraction) { value_.store(fraction, std::memory_order_relaxed); }
    float value() const { return value_.load(std::memory_order_relaxed); }
    // Set when the load is replaced or the engine quits: a long task checks it
    // between units of work and returns early.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<float> value_{0};
    std::atomic<bool> cancelled_{false};
};

// A loaded scene: it owns its objects. The objects that survive scene loads live
// in a scene of their own that is not counted among the loaded scenes.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    // The same without a copy, for lookups that must not allocate; not to be kept
    // across anything that may add, move or destroy objects.
    const std::vector<GameObject*>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

    // Work that a load needs besides building objects (a navmesh bake): run on a
    // worker thread by an asynchronous load, in place by an immediate one. The
    // task must not touch scene objects; copy what it needs when adding it.
    using LoadTask = std::function<void(LoadProgress&)>;
    void AddLoadTask(LoadTask task);

    // Engine side.
    struct Entry {
        std::shared_ptr<GameObject> object;
    };
    void Adopt(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void InsertRoot(GameObject* object, int index);
    int RootIndex(const GameObject* object) const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<LoadTask> TakeLoadTasks();
    void set_loaded(bool v) { loaded_ = v; }
    bool building() const { return building_; }
    void set_building(bool v) { building_ = v; }

private:
    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    bool building_ = false;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<LoadTask> loadTasks_;
};

// A scene load in flight. Progress runs 0..1; isDone once the new scene is active.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

    // Engine side.
    void set_progress(float p) { progress_ = p; }
    void set_done() {
        done_ = true;
        progress_ = 1.0f;
    }

private:
    float progress_ = 0;
    bool done_ = false;
};

// Component-facing scene loading of the current engine. Loads switch at the end of
// the frame; an asynchronous load switches at the end of the frame it completes in.
namespace SceneManager {
void LoadScene(int buildIndex);
void LoadScene(std::string_view name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
Scene* GetActiveScene();
int sceneCount();  // loaded scenes, not counting the survivors' scene
int sceneCountInBuildSettings();
}  // namespace SceneManager

}  // namespace fh
