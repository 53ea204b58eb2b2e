#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace fh {

class PhysicsWorld;
class Rigidbody;

// Joins the Rigidbody of its object to a connected body, or to the world when
// there is none, at an anchor and about an axis given in the object's local
// space. The joint is made when it is enabled and both bodies are in the world,
// from where they are then: that pose is its rest pose. It is gone as soon as the
// joint is disabled or either body leaves the world, and made afresh from the new
// pose when it is enabled again (a ragdoll hidden, snapped back and shown). A
// kinematic body stays where it is put: only dynamic bodies give way.
class Joint : public Component {
public:
    ~Joint() override;

    // Another body, or null for the world. A body destroyed later leaves the joint
    // unconnected (not joined to the world) until another is set.
    Rigidbody* connectedBody() const;
    void set_connectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void set_anchor(Vector3 local);
    Vector3 axis() const { return axis_; }
    void set_axis(Vector3 local);
    // Whether the two joined bodies still collide with each other (not by default:
    // the bones of a ragdoll overlap at their joints).
    bool enableCollision() const { return enableCollision_; }
    void set_enableCollision(bool on);

    // True while the joint holds its bodies together.
    bool isConnected() const { return made_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Joint(const char* kind);

    // The joint's frame in the object's local space: its origin is the anchor; the
    // subclass says how its axes lie (Bullet's hinge turns about z, a cone-twist
    // twists about x). False (with `problem` said) when the axes make no frame.
    virtual bool FrameRotation(Quaternion& rotation, std::string& problem) const = 0;
    // False (with `problem` said) when a limit is not usable.
    virtual bool LimitsValid(std::string& problem) const = 0;
    // The Bullet constraint between the two bodies, at the joint's frame in each
    // body's centre-of-mass frame, with the current limits.
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                     const btTransform& frameB) const = 0;
    virtual void ApplyLimits(btTypedConstraint& constraint) const = 0;

    // A limit changed: the live constraint takes it, or a bad one ends the joint.
    void LimitsChanged();
    // The anchor, an axis or a body changed: made afresh from the pose of now.
    void Remake();
    btTypedConstraint* constraint() const { return constraint_.get(); }
    // "HingeJoint of \"Path\": " for error lines.
    std::string Prefix() const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // World side. Makes the joint when it can: true when done with it (made, or
    // refused with an error), false while a body is not in the world yet.
    bool TryMake();
    bool Check(Rigidbody* own, Rigidbody* other);
    void Capture(Rigidbody& own, Rigidbody* other, const Quaternion& rotation);
    // Puts the constraint into Bullet once both bodies are there and one is dynamic.
    void Insert();
    void Extract();
    // Ends the joint: out of Bullet and off both bodies.
    void Forget();
    void WakeBodies();

    const char* kind_;
    Ref<Rigidbody> connected_;
    bool connectedSet_ = false;  // a body was set: its absence is not the world
    Vector3 anchor_{};
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;

    PhysicsWorld* world_ = nullptr;
    bool queued_ = false;   // in the world's list of joints to make
    bool made_ = false;
    bool failed_ = false;   // refused with an error: not tried again until something changes
    Rigidbody* ownBody_ = nullptr;    // the joined bodies while made
    Rigidbody* otherBody_ = nullptr;  // null: the world
    // The joint's frame in each object's (unscaled) frame, or in the world.
    Vector3 pointA_{}, pointB_{};
    Quaternion rotationA_{}, rotationB_{};
    std::unique_ptr<btTypedConstraint> constraint_;  // while in Bullet
};

}  // namespace fh
