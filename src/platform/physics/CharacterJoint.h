#pragma once
#include "platform/physics/Joint.h"

namespace fh {

// A ragdoll bone's joint (a cone-twist joint): the body twists about the axis
// within ±twistLimit and swings away from it within a cone, ±swing1Limit about
// the swing axis and ±swing2Limit about the axis square to both.
class CharacterJoint final : public Joint {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    // In the object's local space; square to the axis (only its part square to the
    // axis counts).
    Vector3 swingAxis() const { return swingAxis_; }
    void set_swingAxis(Vector3 local);
    // Degrees, 0..180.
    float swing1Limit() const { return swing1_; }
    void set_swing1Limit(float degrees);
    float swing2Limit() const { return swing2_; }
    void set_swing2Limit(float degrees);
    float twistLimit() const { return twist_; }
    void set_twistLimit(float degrees);

protected:
    bool FrameRotation(Quaternion& rotation, std::string& problem) const override;
    bool LimitsValid(std::string& problem) const override;
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                             const btTransform& frameB) const override;
    void ApplyLimits(btTypedConstraint& constraint) const override;

private:
    Vector3 swingAxis_{0, 1, 0};
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
    float twist_ = 20.0f;
};

}  // namespace fh
