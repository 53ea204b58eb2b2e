#include "render/SceneWalk.h"

#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"

namespace fh::render {

void SceneWalk::Collect(const Engine& engine) {
    renderers_.clear();
    lines_.clear();
    stack_.clear();
    visited_ = 0;
    for (Scene* scene : engine.LoadedScenes())
        for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it) stack_.push_back(*it);
    // Depth first in hierarchy order: children go on the stack last to first.
    while (!stack_.empty()) {
        const GameObject* go = stack_.back();
        stack_.pop_back();
        if (go->destroyed() || !go->activeSelf()) continue;
        Visit(*go);
        const auto& children = go->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack_.push_back((*it)->gameObject());
    }
}

void SceneWalk::Visit(const GameObject& go) {
    ++visited_;
    for (const auto& c : go.components()) {
        const Component* comp = c.get();
        if (comp->destroyed() || !comp->enabled()) continue;
        // Matched on the exact type: a cast through every component of the world
        // would cost more than the rest of the walk.
        const std::type_info& type = typeid(*comp);
        if (type == typeid(Renderer)) {
            const auto* r = static_cast<const Renderer*>(comp);
            if (r->mesh() && !r->mesh()->indices.empty()) renderers_.push_back(r);
        } else if (type == typeid(LineRenderer)) {
            const auto* l = static_cast<const LineRenderer*>(comp);
            if (l->positionCount() >= 2) lines_.push_back(l);
        }
    }
}

}  // namespace fh::render
