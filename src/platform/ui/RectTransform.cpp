/*
 * Stores a UI rectangle's layout values and derives its size. The setters pass through Accept, so
 * a vector with one bad coordinate is refused whole.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

bool RectTransform::Accept(Vector2 v, const char* what) const {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    Debug::LogError("RectTransform \"" + name() + "\": " + what + " is not a number; kept");
    return false;
}

void RectTransform::set_anchoredPosition(Vector2 p) {
    if (Accept(p, "anchored position")) anchoredPosition_ = p;
}

void RectTransform::set_sizeDelta(Vector2 s) {
    if (Accept(s, "size")) sizeDelta_ = s;
}

void RectTransform::set_pivot(Vector2 p) {
    if (Accept(p, "pivot")) pivot_ = p;
}

void RectTransform::set_anchorMin(Vector2 a) {
    if (Accept(a, "anchor")) anchorMin_ = a;
}

void RectTransform::set_anchorMax(Vector2 a) {
    if (Accept(a, "anchor")) anchorMax_ = a;
}

Vector2 RectTransform::size() const {
    Transform* t = transform();
    Transform* parent = t ? t->parent() : nullptr;
    // Only the direct parent is asked; if it has no RectTransform, the size is sizeDelta alone.
    RectTransform* parentRect = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!parentRect) return sizeDelta_;
    Vector2 span = parentRect->size();
    // With a parent 800 wide, anchors 0.25 and 0.75 and a delta of -20, the width is 400 - 20 =
    // 380. Equal anchors leave just the delta.
    return {span.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            span.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

}  // namespace fh
