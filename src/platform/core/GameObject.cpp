/*
 * Creates scene objects, switches them on and off, runs their components' lifecycle hooks and
 * finds objects by name, path or tag. SetActive and AttachComponent both lead to SyncComponent,
 * which compares what the flags ask for with the component's current state and runs the hooks that
 * close the gap. SyncSubtree carries a change of visibility down through the children. Hooks may
 * alter the tree during such a walk, so the sync methods iterate over copies and recheck what they
 * hold.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Safely.h"
#include "platform/core/Scene.h"

namespace fh {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

// The parent's scene wins over the engine's choice, so a child starts out in the same scene as its
// parent. When neither yields a scene, the object goes to the persistent one.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Get();
    Scene* scene = parent ? parent->gameObject()->scene() : engine.sceneForNewObjects();
    if (!scene) scene = &engine.persistentScene();
    return scene->CreateGameObject(std::move(name), parent);
}

// A layer outside 0..31 is logged and the old one kept. Setting the current layer again notifies
// nobody.
void GameObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("set_layer: layer " + std::to_string(layer) + " of \"" + name() + "\" is outside 0..31");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // Adapters mirror the layer (physics pairs by it) and learn of it like of a move.
    if (transform_) transform_->NotifyLayerChanged();
}

// Climbs from the parent to the root, putting each name in front: "Button" under "Panel" under
// "Canvas" grows to "Panel/Button", then "Canvas/Panel/Button".
std::string GameObject::HierarchyPath() const {
    std::string path = name();
    for (const Transform* t = transform_->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Nothing is cached: each call walks up to the root, and one switched-off ancestor is enough to
// answer false.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed()) return;
    // Taken before the flag changes. Under a hidden parent the answer is false both before and
    // after, so the flag is stored but no hooks run until the parent is shown.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    if (Engine::Get().log().Wants("ui"))
        Trace::Emit("ui", std::string(active ? "shown \"" : "hidden \"") + HierarchyPath() + "\"");
    if (before != activeInHierarchy()) SyncSubtree();
}

// Owner, id and hook bits have to be in place before SyncComponent, because Awake and OnEnable may
// run inside it. The component is also listed by then, so its own hooks can look it up.
void GameObject::AttachComponent(std::shared_ptr<Component> c, unsigned hooks, int executionOrder) {
    Engine& engine = Engine::Get();
    c->gameObject_ = this;
    c->id_ = engine.NextInstanceId();
    c->life().hooks = hooks;
    c->life().executionOrder = executionOrder;
    // Set before the sync below, as activeInHierarchy starts its walk at transform_.
    if (auto* t = dynamic_cast<Transform*>(c.get())) transform_ = t;
    components_.push_back(c);
    SyncComponent(*c);
}

// Brings one component in line with the flags. Calling it again with nothing changed does nothing,
// so callers need not know the previous state.
void GameObject::SyncComponent(Component& c) {
    Engine& engine = Engine::Get();
    if (engine.activationSuspended() || c.destroyed() || destroyed()) return;
    auto& life = c.life();
    if (!life.awoken && activeInHierarchy()) {
        // Marked before the call, so a sync triggered from within Awake does not run Awake a
        // second time.
        life.awoken = true;
        Safely(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have hidden the object or disabled the component.
    bool shouldEnable = life.awoken && c.enabled() && activeInHierarchy() && !c.destroyed() && c.gameObject_;
    if (shouldEnable == c.isActiveAndEnabled()) return;
    c.SetEnableCalled(shouldEnable);
    if (shouldEnable) {
        // The hook bits tell which frame methods the class overrides; a component without an
        // Update takes no place in the update list.
        if (life.hooks & Component::kFixedUpdate) engine.updates().Add(&c, UpdateLists::kFixed);
        if (life.hooks & Component::kUpdate) engine.updates().Add(&c, UpdateLists::kUpdate);
        if (life.hooks & Component::kLateUpdate) engine.updates().Add(&c, UpdateLists::kLate);
        // Start is queued, not run here, and a component that has already started is not queued
        // again when re-enabled.
        if (!life.started) engine.QueueStart(&c);
        Safely(c, "OnEnable", [&] { c.OnEnable(); });
        return;
    }
    engine.updates().Remove(&c, UpdateLists::kFixed);
    engine.updates().Remove(&c, UpdateLists::kUpdate);
    engine.updates().Remove(&c, UpdateLists::kLate);
    Safely(c, "OnDisable", [&] { c.OnDisable(); });
}

void GameObject::SyncLifecycle() {
    if (destroyed()) return;
    bool active = activeInHierarchy();
    // Copy: a hook may add or destroy components.
    auto comps = components_;
    // The copied shared pointers keep a component alive through the loop even if a hook removes
    // it. One added by a hook is missing from the copy but was already synced by AttachComponent.
    for (auto& c : comps) {
        if (c->destroyed() || c->gameObject_ != this) continue;
        SyncComponent(*c);
        // Hiding an object drops its sequences' pending steps; invokes stay.
        if (!active && !Engine::Get().activationSuspended())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->StopAllCoroutines();
    }
}

// Parents are synced before their children, so an object's hooks run ahead of those below it.
void GameObject::SyncSubtree() {
    if (destroyed()) return;
    SyncLifecycle();
    auto kids = transform_->children();
    for (Transform* child : kids) {
        if (child->parent() != transform_) continue;  // moved away by a hook
        child->gameObject()->SyncSubtree();
    }
}

// Drops this object's ownership and runs no hooks; a pointer that is not in the list is ignored.
void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

// `target` must not be null. An object already there returns at once without visiting its
// children, which relies on a subtree sharing one scene.
void GameObject::MoveToScene(Scene* target) {
    if (scene_ == target) return;
    // Holds ownership between leaving the old scene and joining the new one; without it the object
    // could be destroyed in between.
    std::shared_ptr<GameObject> self = scene_ ? scene_->Release(this) : nullptr;
    if (!self) self = std::static_pointer_cast<GameObject>(shared_from_this());
    scene_ = target;
    target->Adopt(std::move(self));
    for (Transform* child : transform_->children()) child->gameObject()->MoveToScene(target);
}

namespace {

// The first active object named `name` at or below `go`, skipping hidden subtrees.
GameObject* FindActiveByName(GameObject& go, std::string_view name) {
    // The own flag is enough: the search starts at a root and has already passed through each
    // ancestor.
    if (!go.activeSelf()) return nullptr;
    if (go.name() == name) return &go;
    for (Transform* child : go.transform()->children())
        if (GameObject* found = FindActiveByName(*child->gameObject(), name)) return found;
    return nullptr;
}

// Offers `visit` every active object tagged `tag` at or below `go` until it answers true.
template <class Visit>
bool VisitTagged(GameObject& go, std::string_view tag, Visit& visit) {
    if (!go.activeSelf()) return false;
    if (go.tag() == tag && visit(go)) return true;
    for (Transform* child : go.transform()->children())
        if (VisitTagged(*child->gameObject(), tag, visit)) return true;
    return false;
}

template <class Visit>
void VisitTagged(std::string_view tag, Visit visit) {
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (GameObject* root : scene->roots())
            if (VisitTagged(*root, tag, visit)) return;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // For "a/b/c" the root name is "a" and "b/c" goes to that root's transform. Without a slash
    // the root name is the whole text, the sizes match, and it is treated as a plain name.
    std::string_view rootName = nameOrPath.substr(0, nameOrPath.find('/'));
    bool isPath = rootName.size() != nameOrPath.size();
    for (Scene* scene : Engine::Get().LoadedScenes()) {
        for (GameObject* root : scene->roots()) {
            if (!isPath) {
                if (GameObject* found = FindActiveByName(*root, nameOrPath)) return found;
                continue;
            }
            if (root->name() != rootName) continue;
            Transform* t = root->transform()->Find(nameOrPath.substr(rootName.size() + 1));
            // An inactive match does not end the search: a later root of the same name may still
            // hold an active one.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    VisitTagged(tag, [&](GameObject& go) {
        out.push_back(&go);
        // Answering false keeps the walk going, so the matches are collected in hierarchy order.
        return false;
    });
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitTagged(tag, [&](GameObject& go) {
        found = &go;
        return true;
    });
    return found;
}

}  // namespace fh
