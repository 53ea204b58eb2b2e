/*
 * Supplies the hinge's part of a Joint: its frame, its limit check and its Bullet constraint. The
 * base class has LimitsValid and FrameRotation pass before it makes the joint, and calls Build
 * when the constraint goes into the world. Later limit changes go through LimitsChanged, which
 * hands a constraint already in place to ApplyLimits.
 */
#include "platform/physics/HingeJoint.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace fh {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.0f;
}  // namespace

HingeJoint::HingeJoint() : Joint("HingeJoint") {}

HingeJoint::~HingeJoint() = default;

void HingeJoint::set_useLimits(bool on) {
    if (useLimits_ == on) return;
    useLimits_ = on;
    LimitsChanged();
}

// Both ends change before the check: going from -45..45 to 60..90 one end at a time would pass
// through 60..45, which is refused.
void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    min_ = minDegrees;
    max_ = maxDegrees;
    LimitsChanged();
}

bool HingeJoint::FrameRotation(Quaternion& rotation, std::string& problem) const {
    const Vector3 a = axis();
    // Axes shorter than about 1e-6 are refused, since normalizing them gives no dependable
    // direction.
    if (!a.IsFinite() || a.sqrMagnitude() < 1e-12f) {
        problem = "axis " + bt::Text(a) + " is not a direction";
        return false;
    }
    // Bullet's hinge turns about the frame's z axis.
    rotation = Quaternion::FromToRotation(Vector3::forward(), a.normalized());
    return true;
}

// NaN fails here too, and Joint runs this check even while useLimits_ is off.
bool HingeJoint::LimitsValid(std::string& problem) const {
    if (std::isfinite(min_) && std::isfinite(max_) && -180.0f <= min_ && min_ <= max_ && max_ <= 180.0f) return true;
    problem = fmt::format("limits {:g}..{:g} must be finite and lie in -180..180 in order", min_, max_);
    return false;
}

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                     const btTransform& frameB) const {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    ApplyLimits(*hinge);
    return hinge;
}

void HingeJoint::ApplyLimits(btTypedConstraint& constraint) const {
    auto& hinge = static_cast<btHingeConstraint&>(constraint);
    // Bullet takes radians, so -45..45 degrees becomes about -0.785..0.785.
    if (useLimits_)
        hinge.setLimit(min_ * kRadians, max_ * kRadians);
    else
        hinge.setLimit(1.0f, -1.0f);  // low above high: free
}

float HingeJoint::angle() const {
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    return hinge ? hinge->getHingeAngle() / kRadians : 0.0f;
}

}  // namespace fh
