#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace fh {

class Scene;

namespace detail {
// The component as a T, or null. A final type is matched on its exact type: the
// same answer as a cast, without walking the class tree of every other component
// on the object (lookups run every frame).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && requires { static_cast<T*>(c); })
        return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

// A node of a scene: a name, a tag, a layer, an own active flag, a transform and
// its components. Created through Scene::CreateGameObject or GameObject::Create.
class GameObject final : public Object {
public:
    GameObject();
    ~GameObject() override;

    // A new object in the active scene (or under `parent`, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // An active object by name, or by path "a/b/c" from a root, across loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform* transform() { return transform_; }
    const Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    // "Root/Parent/Name": how logs, traces and UI lookups name an object.
    std::string HierarchyPath() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !t->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !t->destroyed()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Engine side: bring every component's lifecycle in line with the flags.
    void SyncLifecycle();
    void SyncComponent(Component& c);
    void SyncSubtree();
    void MoveToScene(Scene* scene);

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    void AttachComponent(std::shared_ptr<Component> c, unsigned hooks, int executionOrder);
    void RemoveComponent(Component* c);

    template <class T>
    static void CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out);
    // The same for the first only, without a list.
    template <class T>
    static T* FirstInChildren(const GameObject& go, bool includeInactive);

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
};

namespace detail {
template <class T>
constexpr unsigned HooksOf() {
    unsigned h = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= Component::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= Component::kStart;
    return h;
}

template <class T>
constexpr int ExecutionOrderOf() {
    static_assert(std::is_same_v<std::remove_cv_t<decltype(T::kExecutionOrder)>, int>,
                  "kExecutionOrder is a static constexpr int");
    return T::kExecutionOrder;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), detail::HooksOf<T>(), detail::ExecutionOrderOf<T>());
    return raw;
}

template <class T>
void GameObject::CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    for (auto& c : go.components_)
        if (auto* t = detail::ComponentAs<T>(c.get()); t && !t->destroyed()) out.push_back(t);
    for (Transform* child : go.transform_->children()) CollectInChildren<T>(*child->gameObject(), includeInactive, out);
}

template <class T>
T* GameObject::FirstInChildren(const GameObject& go, bool includeInactive) {
    if (!includeInactive && !go.activeInHierarchy()) return nullptr;
    if (T* own = go.GetComponent<T>()) return own;
    for (Transform* child : go.transform_->children())
        if (T* found = FirstInChildren<T>(*child->gameObject(), includeInactive)) return found;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FirstInChildren<T>(*this, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace fh
