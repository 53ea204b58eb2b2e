#include "render/LineRibbon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/graphics/LineRenderer.h"

namespace fh::render {

Color LineStyle::Blended(Color c) {
    Color o = Outline(c);
    float a = std::clamp(c.a, 0.0f, 1.0f);
    return {c.r * a + o.r * (1 - a), c.g * a + o.g * (1 - a), c.b * a + o.b * (1 - a), 1.0f};
}

namespace {

Vector3 PointAt(const LineRenderer& line, const Transform* t, size_t i, size_t n) {
    const Vector3& p = line.positions()[i % n];
    return line.useWorldSpace() || !t ? p : t->TransformPoint(p);
}

// Sideways across a segment, in the plane that faces the camera leaned back onto
// the ground: a line running across the view would otherwise stand up like a wall.
Vector3 Across(Vector3 along, Vector3 at, const RibbonView& view, Vector3 fallback) {
    Vector3 toEye = view.orthographic ? -view.forward
                                      : (view.eye - at).normalized() + Vector3::up() * LineStyle::kLean;
    Vector3 side = Vector3::Cross(along, toEye).normalized();
    return side.sqrMagnitude() > 0.5f ? side : fallback;
}

}  // namespace

void AppendRibbon(const LineRenderer& line, const RibbonView& view, float widthScale, float shade, bool opaque,
                  std::vector<RibbonVertex>& out) {
    const size_t n = line.positions().size();
    if (n < 2) return;
    const Transform* t = line.transform();
    const size_t count = line.loop() && n > 2 ? n + 1 : n;  // points along the ribbon, the first again for a loop
    float total = 0;
    for (size_t i = 1; i < count; ++i) total += Vector3::Distance(PointAt(line, t, i - 1, n), PointAt(line, t, i, n));
    if (!(total > 1e-6f) || !std::isfinite(total)) return;

    const float mult = line.widthMultiplier() * widthScale;
    const Color c0 = line.startColor(), c1 = line.endColor();
    float travelled = 0;
    Vector3 prevSide{1, 0, 0};
    Vector3 leftPrev{}, rightPrev{};
    Color colourPrev{};
    for (size_t i = 0; i < count; ++i) {
        Vector3 p = PointAt(line, t, i, n);
        if (i > 0) travelled += Vector3::Distance(PointAt(line, t, i - 1, n), p);
        // The join's side is the mean of the two segments' sides, lengthened so the
        // ribbon keeps its width through the bend (within reason at sharp turns).
        bool closedJoin = count > n;
        Vector3 before = i > 0 ? p - PointAt(line, t, i - 1, n)
                               : (closedJoin ? p - PointAt(line, t, n - 1, n) : PointAt(line, t, 1, n) - p);
        Vector3 after = i + 1 < count ? PointAt(line, t, i + 1, n) - p
                                      : (closedJoin ? PointAt(line, t, 1, n) - p : p - PointAt(line, t, i - 1, n));
        Vector3 sBefore = Across(before.normalized(), p, view, prevSide);
        Vector3 sAfter = Across(after.normalized(), p, view, sBefore);
        Vector3 side = (sBefore + sAfter).normalized();
        if (side.sqrMagnitude() < 0.5f) side = sAfter;
        float stretch = 1.0f / std::max(Vector3::Dot(side, sAfter), 0.5f);
        prevSide = sAfter;

        float f = travelled / total;
        float width = Mathf::LerpUnclamped(line.startWidth(), line.endWidth(), f) * mult;
        Color c = Color::Lerp(c0, c1, f);
        c = {c.r * shade, c.g * shade, c.b * shade, opaque ? 1.0f : c.a};
        Vector3 half = side * (width * 0.5f * stretch);
        Vector3 left = p - half, right = p + half;
        if (i > 0) {
            auto v = [&](Vector3 q, Color k) { out.push_back({q.x, q.y, q.z, k.r, k.g, k.b, k.a}); };
            v(leftPrev, colourPrev);
            v(rightPrev, colourPrev);
            v(right, c);
            v(leftPrev, colourPrev);
            v(right, c);
            v(left, c);
        }
        leftPrev = left;
        rightPrev = right;
        colourPrev = c;
    }
}

}  // namespace fh::render
