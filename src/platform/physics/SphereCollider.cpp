/*
 * Refuses a bad centre or radius, keeping the old value, and builds the Bullet sphere from the
 * stored radius and the object's scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/physics/BulletConvert.h"

namespace fh {

namespace {
float LargestAxis(Vector3 s) { return std::max({s.x, s.y, s.z}); }
}  // namespace

void SphereCollider::set_center(Vector3 c) {
    if (!c.IsFinite()) return RejectParameter("center " + bt::Text(c) + " is not finite; kept " + bt::Text(center_));
    center_ = c;
    // Runs after the new value is stored, so a shape built from here on sees it.
    ShapeChanged();
}

void SphereCollider::set_radius(float r) {
    if (!(std::isfinite(r) && r > 0))
        return RejectParameter(fmt::format("radius {:g} must be positive and finite; kept {:g}", r, radius_));
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) const {
    float r = radius_ * LargestAxis(bt::Abs(scale));
    // Written as a negation so that a NaN is refused along with 0: radius 0.5 at scale (0, 0, 0)
    // gives null.
    if (!(r > 0)) {
        RejectParameter(fmt::format("radius {:g} at scale {} has no volume; no shape", radius_, bt::Text(scale)));
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

float SphereCollider::volume(Vector3 scale) const {
    float r = radius_ * LargestAxis(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace fh
