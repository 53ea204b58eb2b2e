#pragma once
// Adapter-internal: conversions between engine maths and Bullet, and the
// bookkeeping stored on Bullet objects. Only this folder includes Bullet.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace fh::bt {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
// The pose of a point `local` (unscaled) of an object placed at p, q: a body's
// centre of mass frame.
inline btTransform PoseAt(Vector3 p, Quaternion q, Vector3 local) {
    btTransform t(ToBt(q), ToBt(p));
    if (local.x != 0 || local.y != 0 || local.z != 0) t.getOrigin() += t.getBasis() * ToBt(local);
    return t;
}

// What a Bullet object stands for (user index 3); its user pointer is the component.
enum ObjectKind : int { kNone = 0, kBodyObject = 1, kColliderObject = 2 };

// Broadphase groups. Static solids never pair with each other or with kinematic
// bodies (that keeps 200 kinematic cars cheap); triggers pair with anything that
// has a body, and with each other when one of them has a body.
enum Group : int {
    kStatic = 1 << 0,
    kDynamic = 1 << 1,
    kKinematic = 1 << 2,
    kStaticTrigger = 1 << 3,
    kBodyTrigger = 1 << 4,
};
constexpr int MaskOf(int group) {
    switch (group) {
        case kStatic: return kDynamic | kBodyTrigger;
        case kDynamic: return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
        case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        case kBodyTrigger: return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
        default: return 0;
    }
}

// Friction of every surface; Bullet multiplies the two, so two defaults make 0.6.
inline constexpr float kFriction = 0.7746f;
// Surfaces closer than this count as touching (Bullet keeps points a little longer).
inline constexpr float kContactOffset = 0.01f;
// Longest ray or sweep a query runs ("no limit" means this far).
inline constexpr float kMaxQueryDistance = 100000.0f;

}  // namespace fh::bt

#include <fmt/format.h>

#include <string>

namespace fh::bt {

// "(1, 2.5, -3)" for error lines.
inline std::string Text(Vector3 v) { return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z); }
inline Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

}  // namespace fh::bt
