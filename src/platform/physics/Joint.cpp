#include "platform/physics/Joint.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {
// The pose of an object without its scale: what a body's placement is made of.
btTransform ObjectFrame(const Transform& t) { return bt::Pose(t.position(), t.rotation()); }

// A frame given in an object's frame, seen from the body's centre of mass.
btTransform FromCentre(Vector3 centreOfMass, Vector3 point, Quaternion rotation) {
    btTransform frame = bt::Pose(point, rotation);
    frame.getOrigin() -= bt::ToBt(centreOfMass);
    return frame;
}
}  // namespace

Joint::Joint(const char* kind) : kind_(kind) {}

Joint::~Joint() {
    if (world_) world_->RemoveJoint(*this);
}

std::string Joint::Prefix() const { return fmt::format("{} of \"{}\": ", kind_, HierarchyPath()); }

void Joint::OnEnable() {
    failed_ = false;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

Rigidbody* Joint::connectedBody() const { return connected_.get(); }

void Joint::set_connectedBody(Rigidbody* body) {
    connected_.reset(body);
    connectedSet_ = body != nullptr;
    Remake();
}

void Joint::set_anchor(Vector3 local) {
    anchor_ = local;
    Remake();
}

void Joint::set_axis(Vector3 local) {
    axis_ = local;
    Remake();
}

void Joint::set_enableCollision(bool on) {
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    // Bullet reads the choice when the constraint goes in.
    Extract();
    Insert();
}

void Joint::Remake() {
    failed_ = false;
    if (!world_) return;
    Forget();
    world_->QueueJoint(*this);
}

void Joint::LimitsChanged() {
    if (!made_) {
        Remake();
        return;
    }
    std::string problem;
    if (!LimitsValid(problem)) {
        Debug::LogError(Prefix() + problem + "; no constraint");
        Forget();
        failed_ = true;
        return;
    }
    if (!constraint_) return;
    ApplyLimits(*constraint_);
    ownBody_->WakeUp();
    if (otherBody_) otherBody_->WakeUp();
}

bool Joint::Check(Rigidbody* own, Rigidbody* other) {
    std::string problem;
    if (!own)
        problem = "no Rigidbody on its object";
    else if (other == own)
        problem = "the connected body is the object's own";
    else if (!anchor_.IsFinite())
        problem = "anchor " + bt::Text(anchor_) + " is not finite";
    else
        LimitsValid(problem);
    if (problem.empty()) return true;
    Debug::LogError(Prefix() + problem + "; no constraint");
    failed_ = true;
    return false;
}

bool Joint::TryMake() {
    if (made_ || failed_ || !gameObject()) return true;
    Rigidbody* own = gameObject()->GetComponent<Rigidbody>();
    Rigidbody* other = connected_.get();
    // A connected body that was destroyed leaves nothing to join to.
    if (connectedSet_ && !other) return true;
    if (!Check(own, other)) return true;
    Quaternion rotation;
    std::string problem;
    if (!FrameRotation(rotation, problem)) {
        Debug::LogError(Prefix() + problem + "; no constraint");
        failed_ = true;
        return true;
    }
    // A body that is hidden or not rebuilt yet: made when it is in.
    if (own->world_ != world_ || !own->inBullet_) return false;
    if (other && (other->world_ != world_ || !other->inBullet_)) return false;
    Capture(*own, other, rotation);
    Insert();
    return true;
}

void Joint::Capture(Rigidbody& own, Rigidbody* other, const Quaternion& rotation) {
    const Transform& t = *transform();
    const btTransform objectFrame = ObjectFrame(t);
    // The joint's frame in the world now; each side keeps it in its own frame.
    const btTransform world = objectFrame * bt::Pose(Vector3::Scale(anchor_, t.lossyScale()), rotation);
    const btTransform inA = objectFrame.inverse() * world;
    const btTransform inB = other ? ObjectFrame(*other->transform()).inverse() * world : world;
    pointA_ = bt::FromBt(inA.getOrigin());
    rotationA_ = bt::FromBt(inA.getRotation());
    pointB_ = bt::FromBt(inB.getOrigin());
    rotationB_ = bt::FromBt(inB.getRotation());
    ownBody_ = &own;
    otherBody_ = other;
    own.joints_.push_back(this);
    if (other) other->joints_.push_back(this);
    made_ = true;
}

void Joint::Insert() {
    if (!made_ || constraint_ || !world_) return;
    Rigidbody* a = ownBody_;
    Rigidbody* b = otherBody_;
    if (!a->inBullet_ || (b && !b->inBullet_)) return;
    // Between two kinematic bodies (a ragdoll while its model is animated) there is
    // nothing to solve: the solver never sees those joints.
    if (a->kinematic_ && (!b || b->kinematic_)) return;
    const btTransform frameA = FromCentre(a->com_, pointA_, rotationA_);
    const btTransform frameB = b ? FromCentre(b->com_, pointB_, rotationB_) : bt::Pose(pointB_, rotationB_);
    btRigidBody& bodyB = b ? *b->body_ : btTypedConstraint::getFixedBody();
    constraint_ = Build(*a->body_, bodyB, frameA, frameB);
    world_->bullet().addConstraint(constraint_.get(), b && !enableCollision_);
    a->body_->activate(true);
    if (b) b->body_->activate(true);
}

void Joint::Extract() {
    if (!constraint_) return;
    if (world_) world_->bullet().removeConstraint(constraint_.get());
    constraint_.reset();
}

void Joint::WakeBodies() {
    if (!constraint_) return;
    ownBody_->body_->activate();
    if (otherBody_) otherBody_->body_->activate();
}

void Joint::Forget() {
    Extract();
    if (!made_) return;
    made_ = false;
    for (Rigidbody* b : {ownBody_, otherBody_})
        if (b) std::erase(b->joints_, this);
    ownBody_ = otherBody_ = nullptr;
}

}  // namespace fh
