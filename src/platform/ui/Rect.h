/*
 * A plain value type whose far corner and centre are computed from corner and size on each call.
 */
#pragma once

#include "platform/core/Math.h"

namespace fh {

// An axis-aligned rectangle: corner (x, y) and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside: a 10 by 5 rectangle at the origin contains (10, 5), and a negative
    // size contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend constexpr bool operator==(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace fh
