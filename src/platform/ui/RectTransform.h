#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fh {

// The rectangle of a UI element, kept beside the object's Transform: anchors
// (fractions of the parent rectangle), a pivot (fraction of its own), the pivot's
// offset from the anchors, and the size beyond the anchors' span.
class RectTransform : public Component {
public:
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(Vector2 p);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(Vector2 s);
    Vector2 pivot() const { return pivot_; }
    void set_pivot(Vector2 p);
    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(Vector2 a);
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(Vector2 a);

    // The element's size: the anchors' span of the parent rectangle plus sizeDelta
    // (just sizeDelta without a parent rectangle).
    Vector2 size() const;

private:
    bool Accept(Vector2 v, const char* what) const;

    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
};

}  // namespace fh
