#pragma once
#include "platform/physics/Collider.h"

namespace fh {

// A sphere centred at `center` in the object's local space; the largest scale
// axis scales the radius.
class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    float radius() const { return radius_; }
    // Positive and finite, else refused with an error line.
    void set_radius(float r);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeCenter() const override { return center_; }
    float volume(Vector3 scale) const override;
    const char* typeName() const override { return "SphereCollider"; }

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

}  // namespace fh
