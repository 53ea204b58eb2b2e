#include "platform/ui/UI.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace fh {

namespace {

// Every object of the loaded scenes whose name is the first segment of `path`
// and below which the rest of the path leads, in hierarchy order.
std::vector<GameObject*> Matches(std::string_view path) {
    std::vector<GameObject*> out;
    Engine* engine = Engine::TryGet();
    if (!engine || path.empty()) return out;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* scene : engine->LoadedScenes()) {
        std::vector<GameObject*> stack;
        auto roots = scene->GetRootGameObjects();
        stack.assign(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (go->destroyed()) continue;
            if (go->name() == first) {
                Transform* t = rest.empty() ? go->transform() : go->transform()->Find(rest);
                if (t && !t->gameObject()->destroyed()) out.push_back(t->gameObject());
            }
            auto& kids = go->transform()->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back((*k)->gameObject());
        }
    }
    return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

GameObject* UI::Find(std::string_view nameOrPath) {
    auto all = Matches(nameOrPath);
    return all.empty() ? nullptr : all.front();
}

bool UI::Press(std::string_view nameOrPath) {
    auto all = Matches(nameOrPath);
    Button* reason = nullptr;  // the first button found, to explain a refusal
    for (GameObject* go : all) {
        Button* b = go->GetComponent<Button>();
        if (!b) continue;
        if (b->IsInteractable()) return b->Press();
        if (!reason) reason = b;
    }
    if (all.empty()) {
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
