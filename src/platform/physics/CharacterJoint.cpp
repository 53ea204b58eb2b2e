/*
 * Supplies the cone-twist part of a joint: its frame, its limits and the Bullet constraint.
 * Setters store what they are given without checking it; FrameRotation and LimitsValid judge the
 * values later and explain a refusal through the problem text. Build applies the limits to the new
 * constraint before handing it over.
 */
#include "platform/physics/CharacterJoint.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace fh {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.0f;

// The finite test comes with a closed range, so 0 (locked) and 180 both pass.
bool Usable(float degrees) { return std::isfinite(degrees) && degrees >= 0.0f && degrees <= 180.0f; }
}  // namespace

CharacterJoint::CharacterJoint() : Joint("CharacterJoint") {}

CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::set_swingAxis(Vector3 local) {
    swingAxis_ = local;
    // The swing axis feeds FrameRotation, so a change goes through Remake, unlike the limits,
    // which go through LimitsChanged.
    Remake();
}

void CharacterJoint::set_swing1Limit(float degrees) {
    swing1_ = degrees;
    LimitsChanged();
}

void CharacterJoint::set_swing2Limit(float degrees) {
    swing2_ = degrees;
    LimitsChanged();
}

void CharacterJoint::set_twistLimit(float degrees) {
    twist_ = degrees;
    LimitsChanged();
}

bool CharacterJoint::FrameRotation(Quaternion& rotation, std::string& problem) const {
    const Vector3 twist = axis();
    if (!twist.IsFinite() || twist.sqrMagnitude() < 1e-12f) {
        problem = "axis " + bt::Text(twist) + " is not a direction";
        return false;
    }
    const Vector3 x = twist.normalized();
    // A swing axis that is not finite becomes zero here and fails the next test, as does one
    // parallel to the twist axis. With axis (1, 0, 0), a swing axis of (1, 1, 0) keeps only (0, 1,
    // 0).
    const Vector3 swing = swingAxis_.IsFinite() ? Vector3::ProjectOnPlane(swingAxis_, x) : Vector3{};
    if (swing.sqrMagnitude() < 1e-8f) {
        problem = "swing axis " + bt::Text(swingAxis_) + " is not a direction apart from the axis";
        return false;
    }
    // Bullet's cone twists about the frame's x axis and swings about y and z.
    const Vector3 y = swing.normalized();
    const Vector3 z = Vector3::Cross(x, y);
    // The constructor takes rows, so x, y and z end up as columns and the rotation carries the
    // frame's x axis onto the twist axis.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    basis.getRotation(q);
    rotation = bt::FromBt(q);
    return true;
}

bool CharacterJoint::LimitsValid(std::string& problem) const {
    if (Usable(swing1_) && Usable(swing2_) && Usable(twist_)) return true;
    problem = fmt::format("swing limits {:g} and {:g} and twist limit {:g} must be finite and lie in 0..180", swing1_,
                          swing2_, twist_);
    return false;
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                         const btTransform& frameB) const {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    ApplyLimits(*cone);
    return cone;
}

// The downcast relies on the constraint being the kind Build makes. The defaults of 40, 40 and 20
// degrees reach Bullet as about 0.698, 0.698 and 0.349 radians.
void CharacterJoint::ApplyLimits(btTypedConstraint& constraint) const {
    // Bullet's first swing span turns about the frame's z axis, the second about y.
    static_cast<btConeTwistConstraint&>(constraint).setLimit(swing2_ * kRadians, swing1_ * kRadians, twist_ * kRadians);
}

}  // namespace fh
