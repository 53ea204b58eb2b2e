#pragma once
#include <algorithm>

#include "platform/core/Math.h"

namespace fh::content::level {

// An axis-aligned rectangle on the ground: x east, and the Vector2's y is z (north).
struct Rect {
    Vector2 min;
    Vector2 max;

    static Rect Around(Vector2 centre, Vector2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    Vector2 centre() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Overlapping by more than a touch.
    bool Overlaps(const Rect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    Rect Grown(float by) const { return {min - Vector2{by, by}, max + Vector2{by, by}}; }
    bool Valid() const { return max.x > min.x && max.y > min.y; }
};

}  // namespace fh::content::level
