#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Bounds.h"
#include "platform/core/TransformWatcher.h"

class btCollisionObject;
class btCollisionShape;

namespace fh {

class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes. A collider on an object with a Rigidbody, or on
// a child of one, moves with that body (several of them make one compound body);
// a collider without a body is static. A trigger reports overlaps instead of
// colliding. Shapes follow the object's lossy scale.
//
// Life cycle: OnEnable joins the physics world, OnDisable leaves it; leaving ends
// the collider's overlaps without an exit callback.
class Collider : public Component, private TransformWatcher {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool on);

    // The body this collider moves with, while it is in the physics world.
    Rigidbody* attachedRigidbody() const { return body_; }
    // World-space box around the shape (a point at the object for a degenerate shape).
    Bounds bounds() const;
    // In the physics world with a usable shape.
    bool isSimulated() const { return world_ != nullptr && hasShape(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

    // Subclasses call this when a shape parameter changed.
    void ShapeChanged();
    // Clear error line for a rejected parameter, naming the collider and its object.
    void RejectParameter(const std::string& what) const;

    // The shape in world units for the given lossy scale (signed: a mirrored mesh
    // is mirrored; symmetric shapes use its size), or null after an error line
    // when the parameters make no usable shape.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const = 0;
    // Where the shape sits in the object's local (scaled) space.
    virtual Vector3 shapeCenter() const { return {}; }
    // Triangle meshes only collide as static (or kinematic) geometry.
    virtual bool allowedOnDynamicBody() const { return true; }
    // Rough volume in cubic metres (weights the automatic centre of mass).
    virtual float volume(Vector3 scale) const = 0;
    virtual const char* typeName() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool hasShape() const { return shape_ != nullptr; }
    // Builds the shape for the current scale if it is missing or stale.
    bool EnsureShape();
    bool ShapeIsStale() const;
    // Own Bullet object (static colliders and every trigger); made on demand.
    btCollisionObject& EnsureObject();
    // World placement of the shape: the object's rotation, at its scaled centre.
    void ShapePose(Vector3& position, Quaternion& rotation) const;
    // A static collider, or a part on a child of its body, follows its own
    // transform's moves (and its object's layer); one on the body's object needs
    // no watch of its own.
    void OnTransformChanged() override;
    void OnLayerChanged() override;
    void FollowTransform(bool on) { Watch(on ? transform() : nullptr); }
    void MarkMoveSeen() { Acknowledge(); }

    PhysicsWorld* world_ = nullptr;  // set while registered
    Rigidbody* body_ = nullptr;      // attached body while registered
    std::shared_ptr<btCollisionShape> shape_;  // shared with equal colliders (never changed in place)
    std::unique_ptr<btCollisionObject> object_;
    Vector3 builtScale_{};
    bool shapeDirty_ = true;
    bool isTrigger_ = false;
    bool inBullet_ = false;       // own object is in the Bullet world
    int layerInWorld_ = 0;        // layer the own object was inserted with
    int staticSlot_ = -1;         // index in the world's list of static colliders
    bool staticQueued_ = false;   // in the world's list of moved static colliders
    uint64_t relVersion_ = 0;     // attached: version relative to the body at its last build
    // Attached trigger: placement relative to the body's centre of mass.
    Vector3 localPosition_{};
    Quaternion localRotation_{};
};

}  // namespace fh
