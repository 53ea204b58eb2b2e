#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace fh {

namespace {

// Calls `visit` for every enabled group from `go` upward, until a group that
// ignores its parents has been visited or `visit` returns false.
// Asked for every element every frame (drawing, pointer hits): it walks the
// components in place rather than collecting them into a list.
template <class F>
void ForEachGroup(const GameObject& go, F&& visit) {
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || g->destroyed() || !g->enabled()) continue;
            if (!visit(*g)) return;
            if (g->ignoreParentGroups()) return;
        }
    }
}

}  // namespace

void CanvasGroup::set_alpha(float a) {
    if (!std::isfinite(a)) {
        Debug::LogError("CanvasGroup \"" + name() + "\": alpha is not a number; kept");
        return;
    }
    alpha_ = Mathf::Clamp01(a);
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

}  // namespace fh
