#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Transform.h"

namespace fh {

namespace {

Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// An element's own local scale across the screen; a mirrored one is as big.
Vector2 OwnScale(const GameObject& go) {
    const Vector3 s = go.transform()->localScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

// A child's rectangle inside its parent's, in canvas units (y up). `inherited`
// is what the ancestors' scales come to: the offsets and sizes set in units grow
// and shrink with them, as the anchors' span of the scaled parent does; then the
// element's own scale sizes it about its pivot.
Rect Place(const RectTransform& rt, const Rect& parent, Vector2 inherited, Vector2 own) {
    Vector2 amin = rt.anchorMin(), amax = rt.anchorMax();
    float ax0 = parent.x + parent.width * amin.x, ax1 = parent.x + parent.width * amax.x;
    float ay0 = parent.y + parent.height * amin.y, ay1 = parent.y + parent.height * amax.y;
    Vector2 size{(ax1 - ax0 + rt.sizeDelta().x * inherited.x) * own.x,
                 (ay1 - ay0 + rt.sizeDelta().y * inherited.y) * own.y};
    Vector2 pivotAt{ax0 + (ax1 - ax0) * rt.pivot().x + rt.anchoredPosition().x * inherited.x,
                    ay0 + (ay1 - ay0) * rt.pivot().y + rt.anchoredPosition().y * inherited.y};
    return {pivotAt.x - size.x * rt.pivot().x, pivotAt.y - size.y * rt.pivot().y, size.x, size.y};
}

// Without a RectTransform an element fills its parent, scaled about the parent's middle.
Rect InParent(const GameObject& go, const Rect& parent, Vector2 inherited) {
    const Vector2 own = OwnScale(go);
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) return Place(*rt, parent, inherited, own);
    const float w = parent.width * own.x, h = parent.height * own.y;
    return {parent.x + (parent.width - w) * 0.5f, parent.y + (parent.height - h) * 0.5f, w, h};
}

Rect ToPixels(const Rect& r, float scale) { return {r.x * scale, r.y * scale, r.width * scale, r.height * scale}; }

struct Walk {
    float scale;
    std::vector<UiElement>& out;

    // The canvas's own object spans the screen whatever its scale.
    void Visit(GameObject& go, const Rect& parentRect, Vector2 inherited, float parentAlpha, bool isRoot) {
        if (go.destroyed() || !go.activeSelf()) return;
        Rect rect = isRoot ? parentRect : InParent(go, parentRect, inherited);
        const Vector2 childScale = isRoot ? inherited : Times(inherited, OwnScale(go));
        float alpha = parentAlpha;
        const CanvasGroup* g = isRoot ? nullptr : go.GetComponent<CanvasGroup>();  // the root's is counted already
        if (g && g->enabled())
            alpha = (g->ignoreParentGroups() ? 1.0f : parentAlpha) * g->alpha();
        out.push_back({&go, ToPixels(rect, scale), alpha});
        for (Transform* child : go.transform()->children())
            Visit(*child->gameObject(), rect, childScale, alpha, false);
    }
};

}  // namespace

float UiLayout::ScaleFactor(const Canvas& canvas, float width, float height) {
    Vector2 ref = canvas.referenceResolution;
    float base = 1.0f;
    if (ref.x > 0 && ref.y > 0 && width > 0 && height > 0) {
        // Blended in log space, so matching halfway between a wide and a tall screen is fair to both.
        float match = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
        float logW = std::log2(width / ref.x), logH = std::log2(height / ref.y);
        base = std::exp2(logW + (logH - logW) * match);
    }
    return base * Screen::uiScale();
}

Canvas* UiLayout::CanvasOf(const GameObject& element) {
    for (const Transform* t = element.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

std::optional<Rect> UiLayout::ScreenRect(const GameObject& element) {
    Canvas* canvas = CanvasOf(element);
    if (!canvas) return std::nullopt;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float scale = ScaleFactor(*canvas, w, h);
    // The chain from the canvas down to the element, then placed top-down.
    std::vector<const GameObject*> chain;
    for (const Transform* t = element.transform(); t; t = t->parent()) {
        chain.push_back(t->gameObject());
        if (t->gameObject() == canvas->gameObject()) break;
    }
    Rect rect{0, 0, w / scale, h / scale};
    Vector2 inherited{1, 1};
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        rect = InParent(**it, rect, inherited);
        inherited = Times(inherited, OwnScale(**it));
    }
    return ToPixels(rect, scale);
}

void UiLayout::Collect(const Canvas& canvas, std::vector<UiElement>& out) {
    out.clear();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float scale = ScaleFactor(canvas, w, h);
    GameObject* root = canvas.gameObject();
    if (!root || !root->activeInHierarchy()) return;
    float alpha = CanvasGroup::EffectiveAlpha(*root);
    Walk{scale, out}.Visit(*root, Rect{0, 0, w / scale, h / scale}, {1, 1}, alpha, true);
}

}  // namespace fh
