#pragma once
#include "platform/physics/Collider.h"

namespace fh {

// A box, `size` across, centred at `center` in the object's local space.
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    Vector3 size() const { return size_; }
    // Every component must be positive and finite; anything else is refused with an error line.
    void set_size(Vector3 s);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeCenter() const override { return center_; }
    float volume(Vector3 scale) const override;
    const char* typeName() const override { return "BoxCollider"; }

private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

}  // namespace fh
