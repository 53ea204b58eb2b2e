#pragma once
#include "platform/physics/Joint.h"

namespace fh {

// A joint that lets its body turn about one axis through the anchor (a door, a
// knee, a pendulum), optionally between two angles.
class HingeJoint final : public Joint {
public:
    HingeJoint();
    ~HingeJoint() override;

    // Degrees about the axis from the rest pose, -180..180, min <= max.
    bool useLimits() const { return useLimits_; }
    void set_useLimits(bool on);
    float minLimit() const { return min_; }
    float maxLimit() const { return max_; }
    void SetLimits(float minDegrees, float maxDegrees);

    // The body's turn about the axis from the rest pose, in degrees (right-handed
    // about the axis as it points now); 0 while the joint is not in the solver.
    float angle() const;

protected:
    bool FrameRotation(Quaternion& rotation, std::string& problem) const override;
    bool LimitsValid(std::string& problem) const override;
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                             const btTransform& frameB) const override;
    void ApplyLimits(btTypedConstraint& constraint) const override;

private:
    bool useLimits_ = false;
    float min_ = -45.0f;
    float max_ = 45.0f;
};

}  // namespace fh
