/*
 * Keeps two lists per scene: the shared pointers that own its objects, and raw pointers to the
 * parentless ones. Creation fills both, while the engine-side calls change one list at a time, so
 * moving an object between scenes means updating owner and root list separately. Load tasks wait
 * in a third list until they are taken.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace fh {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    Engine& engine = Engine::Get();
    auto go = std::make_shared<GameObject>();
    GameObject* raw = go.get();
    raw->name_ = std::move(name);
    raw->id_ = engine.NextInstanceId();
    raw->scene_ = this;
    // Moving the pointer into the list leaves the object where it is, so raw stays valid.
    objects_.push_back(std::move(go));
    // Made while a template is copied: wakes with the copy. (A scene build wakes its
    // objects when the scene is activated.)
    if (engine.activationSuspended() && !engine.buildingScene()) engine.HoldBack(raw);
    // The transform first, so every later component finds it.
    {
        ActivationPause pause(engine);
        raw->AddComponent<Transform>();
    }
    if (parent) raw->transform()->SetParent(parent, false);
    if (!raw->transform()->parent()) AddRoot(raw);  // no parent, or one that was refused
    // Runs last, once the transform and the parent or root entry are in place.
    raw->SyncLifecycle();
    return raw;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const { return roots_; }

void Scene::AddLoadTask(LoadTask task) { loadTasks_.push_back(std::move(task)); }

// Leaves the list empty, so a task is handed out only once.
std::vector<Scene::LoadTask> Scene::TakeLoadTasks() { return std::exchange(loadTasks_, {}); }

void Scene::Adopt(std::shared_ptr<GameObject> object) { objects_.push_back(std::move(object)); }

// Gives ownership to the caller, or null if this scene doesn't own the object; the root list is
// not touched. The last entry fills the gap, so order is not kept: releasing A from A, B, C leaves
// C, B.
std::shared_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::shared_ptr<GameObject> out = std::move(*it);
    *it = std::move(objects_.back());
    objects_.pop_back();
    return out;
}

void Scene::AddRoot(GameObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end()); }

// Clamps the position: with 3 roots, 9 appends and -1 puts it first. Unlike AddRoot, it doesn't
// check for an existing entry.
void Scene::InsertRoot(GameObject* object, int index) {
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, object);
}

int Scene::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

}  // namespace fh
