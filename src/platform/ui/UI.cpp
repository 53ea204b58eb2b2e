#include "platform/ui/UI.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"

namespace fh {

namespace {

// "Canvas/Panel/OkButton" as the name its first object must have and the path below it.
struct SplitPath {
    std::string_view first;
    std::string_view rest;
};

SplitPath Split(std::string_view path) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// The object `path` names when it starts at `go`, or null.
GameObject* MatchAt(GameObject& go, const SplitPath& path) {
    if (go.name() != path.first) return nullptr;
    if (path.rest.empty()) return &go;
    Transform* t = go.transform()->Find(path.rest);
    return t && !t->gameObject()->destroyed() ? t->gameObject() : nullptr;
}

// Offers `visit` every object matching `path` below and at `go`, in hierarchy order,
// until it answers true; destroyed subtrees are left out. Visitors only read, so
// the children lists may be walked in place.
template <class Visit>
bool VisitMatches(GameObject& go, const SplitPath& path, Visit& visit) {
    if (go.destroyed()) return false;
    if (GameObject* match = MatchAt(go, path); match && visit(*match)) return true;
    for (Transform* child : go.transform()->children())
        if (VisitMatches(*child->gameObject(), path, visit)) return true;
    return false;
}

// The same over the loaded scenes: the active one, then the survivors' scene.
template <class Visit>
void VisitMatches(std::string_view nameOrPath, Visit visit) {
    Engine* engine = Engine::TryGet();
    if (!engine || nameOrPath.empty()) return;
    const SplitPath path = Split(nameOrPath);
    for (Scene* scene : engine->LoadedScenes()) {
        for (GameObject* root : scene->roots())
            if (VisitMatches(*root, path, visit)) return;
    }
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

GameObject* UI::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    VisitMatches(nameOrPath, [&](GameObject& go) {
        found = &go;
        return true;
    });
    return found;
}

bool UI::Press(std::string_view nameOrPath) {
    Engine* engine = Engine::TryGet();
    InputSystem* input = engine ? engine->GetService<InputSystem>() : nullptr;
    if (!input) return PressNow(nameOrPath);
    // A press by path is input too: a recording keeps it in its place among the rest.
    InputSystem::FeedScope feed(*input, [&] { return InputEvent::Named(InputEvent::Kind::UiPress, nameOrPath); });
    if (!feed.admitted()) return false;
    return PressNow(nameOrPath);
}

bool UI::PressNow(std::string_view nameOrPath) {
    bool anyMatch = false;
    Button* usable = nullptr;
    Button* reason = nullptr;  // the first button found, to explain a refusal
    VisitMatches(nameOrPath, [&](GameObject& go) {
        anyMatch = true;
        Button* b = go.GetComponent<Button>();
        if (!b) return false;
        if (b->IsInteractable()) {
            usable = b;
            return true;
        }
        if (!reason) reason = b;
        return false;
    });
    // Pressed once the walk is over: its bindings may rearrange the scenes.
    if (usable) return usable->Press();
    if (!anyMatch) {
        Debug::LogWarning("UI: no object " + Quoted(nameOrPath) + " to press");
        return false;
    }
    if (!reason) {
        Debug::LogWarning("UI: " + Quoted(nameOrPath) + " has no button");
        return false;
    }
    if (!reason->gameObject()->activeInHierarchy()) {
        Debug::LogWarning("UI: button " + Quoted(nameOrPath) + " is hidden");
        return false;
    }
    Debug::LogWarning("UI: button " + Quoted(nameOrPath) + " is not interactable");
    return false;
}

}  // namespace fh
