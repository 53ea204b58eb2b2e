#pragma once
#include "platform/physics/Collider.h"

namespace fh {

// A capsule along one local axis: `height` is the whole length, caps included
// (a height below twice the radius makes a sphere).
class CapsuleCollider final : public Collider {
public:
    enum Direction { XAxis = 0, YAxis = 1, ZAxis = 2 };

    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    float radius() const { return radius_; }
    void set_radius(float r);  // positive and finite
    float height() const { return height_; }
    void set_height(float h);  // positive and finite
    int direction() const { return direction_; }
    void set_direction(int axis);  // 0 = x, 1 = y, 2 = z

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeCenter() const override { return center_; }
    float volume(Vector3 scale) const override;
    const char* typeName() const override { return "CapsuleCollider"; }

private:
    // World radius and cylinder length (between the cap centres) for a scale.
    void Dimensions(Vector3 scale, float& radius, float& cylinder) const;

    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = YAxis;
};

}  // namespace fh
