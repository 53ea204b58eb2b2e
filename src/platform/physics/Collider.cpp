/*
 * Links a collider component to the physics world and manages its Bullet shape and object.
 * Enabling and disabling join and leave the world; moves and layer changes go to the attached body
 * when there is one, otherwise to the world. Shapes are built on demand: ShapeChanged marks the
 * current one stale, and EnsureShape replaces it when that mark is set or the scale has changed.
 */
#include "platform/physics/Collider.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone already (OnDisable); this only guards odd teardown orders.
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnTransformChanged() {
    if (body_)
        body_->NeedSync();
    else if (world_)
        world_->StaticMoved(*this);
}

// Without a body, a new layer is handled like a move of the static collider.
void Collider::OnLayerChanged() {
    if (body_)
        body_->LayerChanged();
    else
        OnTransformChanged();
}

void Collider::set_isTrigger(bool on) {
    if (isTrigger_ == on) return;
    // The local copy still names the world to rejoin after leaving, as world_ is set only while
    // registered.
    PhysicsWorld* w = world_;
    // A trigger is a different kind of Bullet object: leave and join again.
    if (w) w->RemoveCollider(*this);
    isTrigger_ = on;
    if (w) w->AddCollider(*this);
}

void Collider::ShapeChanged() {
    // Marked before the world is told, so that an EnsureShape call made in response rebuilds.
    shapeDirty_ = true;
    if (world_) world_->ColliderChanged(*this);
}

void Collider::RejectParameter(const std::string& what) const {
    Debug::LogError(fmt::format("{} of \"{}\": {}", typeName(), name(), what));
}

bool Collider::ShapeIsStale() const {
    return !shape_ || shapeDirty_ || transform()->lossyScale() != builtScale_;
}

bool Collider::EnsureShape() {
    if (!transform()) return false;
    Vector3 scale = transform()->lossyScale();
    // A failed build is remembered too: the null shape is returned as false, without another build
    // or error line, until a parameter or the scale changes.
    if (!shapeDirty_ && scale == builtScale_) return shape_ != nullptr;
    // Callers make sure nothing in Bullet points at the old shape any more.
    if (object_) object_->setCollisionShape(nullptr);
    shape_.reset();
    builtScale_ = scale;
    shapeDirty_ = false;
    // In a world the new shape goes through its shape store, so equal colliders can share one;
    // outside a world it stays this collider's own.
    shape_ = world_ ? world_->shapes().Share(BuildShape(scale)) : std::shared_ptr<btCollisionShape>(BuildShape(scale));
    if (shape_ && object_) object_->setCollisionShape(shape_.get());
    return shape_ != nullptr;
}

btCollisionObject& Collider::EnsureObject() {
    if (!object_) {
        object_ = std::make_unique<btCollisionObject>();
        object_->setUserPointer(this);
        object_->setUserIndex3(bt::kColliderObject);
        object_->setFriction(bt::kFriction);
    }
    // Set on each call, since the shape may have been replaced after the object was made.
    object_->setCollisionShape(shape_.get());
    return *object_;
}

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    rotation = t->rotation();
    // TransformPoint applies the scale, so a centre of (0, 1, 0) on an unrotated object at scale 2
    // lies 2 units above its origin.
    position = t->TransformPoint(shapeCenter());
}

Bounds Collider::bounds() const {
    if (!transform()) return {};
    Vector3 p;
    Quaternion q;
    ShapePose(p, q);
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = shape_.get();
    // A stale shape is replaced by a temporary one for this answer only, leaving shape_ untouched
    // because Bullet may still be using it.
    if (ShapeIsStale()) {
        temporary = BuildShape(transform()->lossyScale());
        shape = temporary.get();
    }
    if (!shape) return Bounds(p, Vector3::zero());
    btVector3 lo, hi;
    shape->getAabb(bt::Pose(p, q), lo, hi);
    return Bounds::FromMinMax(bt::FromBt(lo), bt::FromBt(hi));
}

}  // namespace fh
