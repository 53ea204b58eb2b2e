/*
 * Holds a box's centre and size, refuses bad values while keeping the old ones, and turns the size
 * into a Bullet box at the object's scale.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"

namespace fh {

void BoxCollider::set_center(Vector3 c) {
    if (!c.IsFinite()) return RejectParameter("center " + bt::Text(c) + " is not finite; kept " + bt::Text(center_));
    center_ = c;
    ShapeChanged();
}

void BoxCollider::set_size(Vector3 s) {
    bool ok = s.IsFinite() && s.x > 0 && s.y > 0 && s.z > 0;
    if (!ok) return RejectParameter("size " + bt::Text(s) + " must be positive and finite; kept " + bt::Text(size_));
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) const {
    // Bullet takes half extents, and a mirrored scale must not make them negative: size (2, 1, 1)
    // at scale (-1, 1, 3) gives (1, 0.5, 1.5).
    Vector3 half = Vector3::Scale(size_, bt::Abs(scale)) * 0.5f;
    // Written as a negated test so that NaN is refused along with zero.
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
        RejectParameter("size " + bt::Text(size_) + " at scale " + bt::Text(scale) + " has no volume; no shape");
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min({0.04f, half.x * 0.25f, half.y * 0.25f, half.z * 0.25f}));
    return box;
}

float BoxCollider::volume(Vector3 scale) const {
    Vector3 s = Vector3::Scale(size_, scale);
    return s.x * s.y * s.z;
}

}  // namespace fh
