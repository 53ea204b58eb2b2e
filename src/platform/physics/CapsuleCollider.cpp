/*
 * Keeps a capsule's measurements and derives a Bullet capsule and a volume from them. The setters
 * refuse unusable values and otherwise report the change through ShapeChanged. BuildShape and
 * volume both go through Dimensions, so they agree on how scale stretches the capsule.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/physics/BulletConvert.h"

namespace fh {

void CapsuleCollider::set_center(Vector3 c) {
    if (!c.IsFinite()) return RejectParameter("center " + bt::Text(c) + " is not finite; kept " + bt::Text(center_));
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::set_radius(float r) {
    if (!(std::isfinite(r) && r > 0))
        return RejectParameter(fmt::format("radius {:g} must be positive and finite; kept {:g}", r, radius_));
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::set_height(float h) {
    if (!(std::isfinite(h) && h > 0))
        return RejectParameter(fmt::format("height {:g} must be positive and finite; kept {:g}", h, height_));
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::set_direction(int axis) {
    if (axis < 0 || axis > 2)
        return RejectParameter(fmt::format("direction {} is not 0 (x), 1 (y) or 2 (z); kept {}", axis, direction_));
    direction_ = axis;
    ShapeChanged();
}

// Scale along the axis stretches the length, and the larger of the other two scales the radius, so
// the caps stay round. Radius 0.5 and height 2 along y at scale (1, 2, 1) give radius 0.5 and
// cylinder 4 - 1 = 3; at scale (3, 1, 1) the radius is 1.5 and the cylinder is held at 0, a
// sphere.
void CapsuleCollider::Dimensions(Vector3 scale, float& radius, float& cylinder) const {
    float along = scale[direction_];
    float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    radius = radius_ * across;
    cylinder = std::max(0.0f, height_ * along - 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) const {
    float r = 0, cylinder = 0;
    // Signs are dropped first, or the larger-of-two choice would pick wrongly between mirrored
    // scales.
    Dimensions(bt::Abs(scale), r, cylinder);
    if (!(r > 0)) {
        RejectParameter(fmt::format("radius {:g} at scale {} has no volume; no shape", radius_, bt::Text(scale)));
        return nullptr;
    }
    switch (direction_) {
        case XAxis: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case ZAxis: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        // Bullet's plain capsule stands along y.
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

float CapsuleCollider::volume(Vector3 scale) const {
    float r = 0, cylinder = 0;
    Dimensions(scale, r, cylinder);
    // Cylinder plus the two caps as one sphere: r 0.5 and cylinder 1 give about 1.309.
    return Mathf::PI * r * r * (cylinder + 4.0f / 3.0f * r);
}

}  // namespace fh
