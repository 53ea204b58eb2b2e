/*
 * Couples a GameObject's transform to a btRigidBody and builds that body's shape from the
 * colliders attached to it. Simple setters act on the Bullet body at once; changes of shape or
 * centre of mass go through MarkDirty and end in Rebuild, which takes the body out of Bullet,
 * reassembles it and puts it back. Around a step, PreStep carries transform changes and queued
 * moves into Bullet, and PostStep writes the result to the transform. Bullet places a body by its
 * centre of mass, so conversions between the two shift by com_. syncedVersion_ holds the transform
 * version both sides last agreed on.
 */
#include "platform/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"

namespace fh {

namespace {

// A kinematic body moved farther than this within one step jumped there: it
// gets no velocity from the jump (it would fling whatever it touches).
constexpr float kTeleportDistance = 5.0f;

// A body without colliders still falls and turns: a ball of half a metre radius.
btVector3 DefaultInertia(float mass) {
    // A solid ball has inertia 2/5 m r², and r² is 0.25 here, so a mass of 10 gives 1 about each
    // axis.
    float i = 0.4f * mass * 0.25f;
    return btVector3(i, i, i);
}

btVector3 Unless(bool frozenX, bool frozenY, bool frozenZ) {
    return btVector3(frozenX ? 0.0f : 1.0f, frozenY ? 0.0f : 1.0f, frozenZ ? 0.0f : 1.0f);
}

btTransform Offset(Vector3 local) { return btTransform(btQuaternion::getIdentity(), bt::ToBt(local)); }

bool NearIdentity(const btTransform& t) {
    // The origin may be off by about 1e-5 units. The outer fabs on w is needed because q and -q
    // are the same rotation, so w near -1 also means no turn.
    return t.getOrigin().length2() < 1e-10f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Damping per second such that a step of dt keeps 1 / (1 + drag dt) of the velocity.
float DampingFor(float drag, float dt) {
    // Bullet multiplies velocity by (1 - damping)^dt each step, so the wanted factor per step is
    // raised to 1 / dt to cancel that power. Drag 1 at dt 0.02 should keep 1 / 1.02 = 0.980 a
    // step; to the 50th power that is 0.372, so the damping is 0.628.
    if (drag <= 0 || dt <= 0) return 0;
    float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

}  // namespace

Rigidbody::Rigidbody() : emptyShape_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(), DefaultInertia(mass_));
    info.m_friction = bt::kFriction;
    body_ = std::make_unique<btRigidBody>(info);
    // The user pointer and index let code that gets a bare Bullet object tell that it is a body
    // and find this Rigidbody again.
    body_->setUserPointer(this);
    body_->setUserIndex3(bt::kBodyObject);
    body_->setSleepingThresholds(0.2f, 0.2f);
}

Rigidbody::~Rigidbody() {
    // Normally gone already (OnDisable); this only guards odd teardown orders.
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

bool Rigidbody::CheckFinite(Vector3 v, const char* what) const {
    if (v.IsFinite()) return true;
    Debug::LogError(fmt::format("Rigidbody of \"{}\": {} {} is not finite; ignored", name(), what, bt::Text(v)));
    return false;
}

// The flag makes several changes before a rebuild queue the body once; Rebuild clears it.
void Rigidbody::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::QueueVisit() {
    if (world_) world_->QueueBody(*this);
}

// Consumes the pending notice, so a second call before the next transform change returns false and
// PreStep skips the comparison with the transform.
bool Rigidbody::TakeSync() {
    if (!syncPending_) return false;
    syncPending_ = false;
    Acknowledge();
    // Only parts on child objects watch their transforms (Rebuild counts them).
    if (hasChildParts_) AcknowledgeParts();
    return true;
}

void Rigidbody::AcknowledgeParts() {
    for (const auto* list : {&solids_, &triggers_})
        for (Collider* c : *list) c->MarkMoveSeen();
}

// ---- properties -------------------------------------------------------------

void Rigidbody::set_mass(float kg) {
    // Zero is refused as well as negative and NaN values, because Bullet reads a mass of 0 as a
    // body that cannot be moved.
    if (!(std::isfinite(kg) && kg > 0)) {
        Debug::LogError(fmt::format("Rigidbody of \"{}\": mass {:g} must be positive and finite; kept {:g}", name(), kg,
                                    mass_));
        return;
    }
    mass_ = kg;
    // A kinematic body must stay massless in Bullet, so its new mass is just stored until
    // ApplyMassAndFlags runs for it as a dynamic body.
    if (!kinematic_) ApplyMassAndFlags();
}

void Rigidbody::set_isKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    pushedRotationValid_ = false;
    // Either way the body starts from rest: a kinematic one stops at once.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    // The body changes broadphase group, so it leaves and joins the Bullet world.
    if (inBullet_) world_->ExtractBody(*this);
    ApplyMassAndFlags();
    if (!world_) return;
    world_->BodyKindChanged(*this);
    // The rebuild brings the body back into Bullet and chooses its parts again, since CollectParts
    // leaves some colliders out of dynamic bodies that it accepts on kinematic ones.
    MarkDirty();
}

void Rigidbody::set_useGravity(bool on) {
    useGravity_ = on;
    ApplyGravitySetting();
}

void Rigidbody::set_drag(float d) {
    if (!(std::isfinite(d) && d >= 0)) {
        Debug::LogError(fmt::format("Rigidbody of \"{}\": drag {:g} must be zero or more; kept {:g}", name(), d, drag_));
        return;
    }
    drag_ = d;
    // Zero never equals the dt of a real step, so the next PreStep works the damping out again
    // from the new drag.
    dampingDt_ = 0;
}

void Rigidbody::set_angularDrag(float d) {
    if (!(std::isfinite(d) && d >= 0)) {
        Debug::LogError(fmt::format("Rigidbody of \"{}\": angular drag {:g} must be zero or more; kept {:g}", name(), d,
                                    angularDrag_));
        return;
    }
    angularDrag_ = d;
    dampingDt_ = 0;
}

void Rigidbody::set_constraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyFactors();
}

Vector3 Rigidbody::velocity() const { return bt::FromBt(body_->getLinearVelocity()); }

void Rigidbody::set_velocity(Vector3 v) {
    if (!CheckFinite(v, "velocity") || kinematic_) return;
    // The linear factor is 0 on frozen axes and 1 elsewhere: with FreezePositionY set, a velocity
    // of (3, 5, 0) is stored as (3, 0, 0). Setting a velocity does not wake a body in Bullet,
    // hence the activate call.
    body_->setLinearVelocity(bt::ToBt(v) * body_->getLinearFactor());
    body_->activate();
}

Vector3 Rigidbody::angularVelocity() const { return bt::FromBt(body_->getAngularVelocity()); }

void Rigidbody::set_angularVelocity(Vector3 w) {
    if (!CheckFinite(w, "angular velocity") || kinematic_) return;
    body_->setAngularVelocity(bt::ToBt(w) * body_->getAngularFactor());
    body_->activate();
}

// Adds the spin's share to the linear velocity, v + w x r, where r runs from the centre of mass to
// the point. Bullet wants that offset along world axes, so a plain subtraction is enough.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!worldPoint.IsFinite()) return {};
    return bt::FromBt(body_->getVelocityInLocalPoint(bt::ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// An explicit centre is returned as soon as it is set, while com_ still holds the one used by the
// last Rebuild.
Vector3 Rigidbody::centerOfMass() const { return comExplicit_ ? explicitCom_ : com_; }

void Rigidbody::set_centerOfMass(Vector3 local) {
    if (!CheckFinite(local, "centre of mass")) return;
    explicitCom_ = local;
    comExplicit_ = true;
    MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
    comExplicit_ = false;
    MarkDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (inBullet_) return bt::FromBt(body_->getCenterOfMassPosition());
    const Transform* t = transform();
    return t ? t->position() + t->rotation() * com_ : Vector3{};
}

// Going back by com_ in body space finds the object's origin. With com_ (0, 0.5, 0), no rotation
// and Bullet's origin at height 2.5, the result is height 2. Outside Bullet the transform is the
// authority.
Vector3 Rigidbody::position() const {
    if (!inBullet_) return transform() ? transform()->position() : Vector3{};
    return bt::FromBt(body_->getWorldTransform() * bt::ToBt(-com_));
}

Quaternion Rigidbody::rotation() const {
    if (!inBullet_) return transform() ? transform()->rotation() : Quaternion{};
    return bt::FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::set_position(Vector3 p) {
    if (!CheckFinite(p, "position") || !transform()) return;
    // The transform is written first so that Teleport records the version after this write;
    // otherwise the next sync would take it for a new move and push it again.
    transform()->set_position(p);
    Teleport(p, transform()->rotation());
}

void Rigidbody::set_rotation(Quaternion q) {
    if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) || !transform()) {
        Debug::LogError(fmt::format("Rigidbody of \"{}\": rotation is not finite; ignored", name()));
        return;
    }
    transform()->set_rotation(q);
    Teleport(transform()->position(), transform()->rotation());
}

// The target is only recorded. MoveToQueued reads it later, so the last call before then wins, and
// position() returns the old place until it is applied.
void Rigidbody::MovePosition(Vector3 p) {
    if (!CheckFinite(p, "move target")) return;
    movePosition_ = p;
    movePositionQueued_ = true;
    QueueVisit();
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))) {
        Debug::LogError(fmt::format("Rigidbody of \"{}\": move rotation is not finite; ignored", name()));
        return;
    }
    // Normalised here because the target goes into a Bullet transform later, and a quaternion of
    // another length is no pure rotation.
    moveRotation_ = q.normalized();
    moveRotationQueued_ = true;
    QueueVisit();
}

void Rigidbody::Teleport(Vector3 p, Quaternion q) {
    btTransform w = bt::PoseAt(p, q, com_);
    body_->setWorldTransform(w);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms. Setting both to the same pose makes the jump add no speed.
    body_->setInterpolationWorldTransform(w);
    pushedRotationValid_ = false;
    if (transform()) syncedVersion_ = transform()->version();
    if (!inBullet_) return;
    body_->activate();
    // Triggers are separate Bullet objects and do not follow the body by themselves. The bounds
    // are refreshed as well, so that broadphase lookups made before the next step find the body at
    // its new place.
    PlaceTriggers();
    world_->bullet().updateSingleAabb(body_.get());
}

// ---- forces -------------------------------------------------------------------

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The mode decides whether mass counts and whether time does. For a 10 kg body and a value of
    // 20, Force accelerates it by 2 over the step and Acceleration by 20; Impulse adds a speed of
    // 2 at once and VelocityChange adds 20.
    if (!CheckFinite(force, "force") || kinematic_ || !inWorld()) return;
    btVector3 f = bt::ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves, but
            // setLinearVelocity does not, so frozen axes are masked by hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate();
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    if (!CheckFinite(localForce, "force")) return;
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!CheckFinite(force, "force") || !CheckFinite(worldPoint, "force position") || kinematic_ || !inWorld()) return;
    btVector3 f = bt::ToBt(force);
    // Bullet takes the point as an offset from the centre of mass. A force whose line passes
    // through that centre turns nothing; the longer the arm across it, the more spin it adds.
    btVector3 arm = bt::ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, arm); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
    }
    body_->activate();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!CheckFinite(torque, "torque") || kinematic_ || !inWorld()) return;
    btVector3 t = bt::ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Scale by the inertia (world frame) so every body turns alike.
            const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
            // Bullet keeps the inverse inertia along the body's own axes, so the torque is turned
            // into that frame, scaled and turned back; the transpose of a rotation is its inverse.
            // With an inverse of 0.5 about y, the inertia is 2 and a request of 3 becomes a torque
            // of 6, which accelerates the spin by 3. An axis with inverse 0 cannot turn and gets
            // no torque.
            btVector3 inv = body_->getInvInertiaDiagLocal();
            auto inertia = [](btScalar i) { return i > 0 ? 1.0f / i : 0.0f; };
            btVector3 local = basis.transpose() * t;
            local *= btVector3(inertia(inv.x()), inertia(inv.y()), inertia(inv.z()));
            body_->applyTorque(basis * local);
            break;
        }
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate();
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    if (!CheckFinite(localTorque, "torque")) return;
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (!(std::isfinite(force) && std::isfinite(radius) && std::isfinite(upwardsModifier)) ||
        !CheckFinite(centre, "explosion centre")) {
        Debug::LogError(fmt::format("Rigidbody of \"{}\": explosion force {:g}, radius {:g}, upwards modifier {:g} must "
                                    "be finite; ignored",
                                    name(), force, radius, upwardsModifier));
        return;
    }
    if (kinematic_ || !inWorld()) return;
    Vector3 com = worldCenterOfMass();
    float distance = Vector3::Distance(com, centre);
    // The push fades linearly to nothing at the radius: radius 10, distance 4 and force 500 give a
    // falloff of 0.6 and a push of 300. A radius of zero or less means full force at any distance.
    if (radius > 0 && distance >= radius) return;
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // The direction is taken from a point upwardsModifier below the centre, which tilts the push
    // upwards, while the falloff still uses the true distance. A body exactly at that point has no
    // direction and is pushed straight up.
    Vector3 direction = (com - (centre - Vector3::up() * upwardsModifier)).normalized();
    if (direction.sqrMagnitude() == 0) direction = Vector3::up();
    AddForce(direction * (force * falloff), mode);
}

// ---- sleep --------------------------------------------------------------------

void Rigidbody::Sleep() {
    if (kinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // setActivationState leaves a body in DISABLE_DEACTIVATION as it is, so a body kept awake is
    // stopped here but does not fall asleep.
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!kinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::SetKeepAwake(bool on) {
    keepAwake_ = on;
    // For a kinematic body the wish is just remembered; ApplyMassAndFlags honours it when the body
    // turns dynamic. The forced variant below is needed because the plain setter cannot leave
    // DISABLE_DEACTIVATION.
    if (kinematic_) return;
    body_->forceActivationState(on ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->activate(true);
}

// ---- world side -----------------------------------------------------------------

void Rigidbody::Attach(Collider& c) {
    c.body_ = this;
    // A collider on the body's own object needs no watch of its own, since the body already hears
    // of that transform's changes. One on a child can move separately.
    c.FollowTransform(c.transform() != transform());
    (c.isTrigger() ? triggers_ : solids_).push_back(&c);
    MarkDirty();
}

void Rigidbody::Detach(Collider& c) {
    // The body's shape may be the collider's own, or a compound pointing at it,
    // and the collider may be on its way to destruction: out of Bullet and back to
    // the empty shape until rebuilt (mass and flag changes meanwhile read the shape).
    if (world_) world_->ExtractBody(*this);
    body_->setCollisionShape(emptyShape_.get());
    compound_.reset();
    childColliders_.clear();
    // The list is picked by the flag as it is now, so the flag must still have the value it had in
    // Attach, or the collider is looked for in the wrong list.
    auto& list = c.isTrigger() ? triggers_ : solids_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    c.body_ = nullptr;
    c.FollowTransform(false);
    MarkDirty();
}

// Must run after the collision shape is set, because a dynamic body's inertia is calculated from
// that shape. It also reapplies gravity and axis factors, so callers that change mass or kind need
// no further calls.
void Rigidbody::ApplyMassAndFlags() {
    btCollisionShape* shape = body_->getCollisionShape();
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic_) {
        // Massless and flagged static as well as kinematic, as Bullet expects of a
        // body moved by hand: its world then keeps it off the list of simulated
        // bodies it integrates, damps and synchronises every step.
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The ball's inertia stays in use while the shape is empty, as an empty shape has no
        // extent to calculate one from.
        btVector3 inertia = DefaultInertia(mass_);
        if (shape && shape != emptyShape_.get()) shape->calculateLocalInertia(mass_, inertia);
        // A body put to sleep stays asleep through a rebuild (its first one comes
        // after the components that sleep it on creation have run).
        const bool asleep = body_->getActivationState() == ISLAND_SLEEPING;
        body_->setMassProps(mass_, inertia);
        body_->setCollisionFlags(flags);
        body_->forceActivationState(keepAwake_ ? DISABLE_DEACTIVATION : (asleep ? ISLAND_SLEEPING : ACTIVE_TAG));
        body_->setDeactivationTime(0);
    }
    body_->updateInertiaTensor();
    ApplyGravitySetting();
    ApplyFactors();
}

void Rigidbody::ApplyGravitySetting() {
    int flags = body_->getFlags();
    if (useGravity_) {
        // A Bullet world hands its own gravity to a dynamic body when the body is added, unless
        // this flag is set. Without it, a body with useGravity off would start falling again after
        // its next rebuild.
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(world_ ? bt::ToBt(world_->gravity()) : btVector3(0, 0, 0));
    } else {
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::ApplyFactors() {
    using C = RigidbodyConstraints;
    btVector3 linear = Unless(HasAny(constraints_, C::FreezePositionX), HasAny(constraints_, C::FreezePositionY),
                              HasAny(constraints_, C::FreezePositionZ));
    btVector3 angular = Unless(HasAny(constraints_, C::FreezeRotationX), HasAny(constraints_, C::FreezeRotationY),
                               HasAny(constraints_, C::FreezeRotationZ));
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    // The factors filter new forces and impulses but leave existing motion alone, so speed along
    // an axis frozen just now is removed here.
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
}

void Rigidbody::ApplyDamping(float dt) {
    // The factor depends on the step length, so dt is remembered and PreStep repeats the two pow
    // calls only when dt or a drag value changes.
    body_->setDamping(DampingFor(drag_, dt), DampingFor(angularDrag_, dt));
    dampingDt_ = dt;
}

struct Rigidbody::ShapePart {
    Collider* collider;
    btTransform pose;  // relative to the object frame
    float weight;      // for the automatic centre of mass
};

void Rigidbody::Rebuild() {
    // The order below matters. The old shape is dropped before colliders may replace theirs, the
    // centre of mass is known before the parts are shifted around it, the shape is set before the
    // mass, and the triggers are placed relative to the finished pose. The body rejoins Bullet
    // last, when it is complete.
    dirty_ = false;
    if (!world_ || !transform()) return;
    DropShape();
    Transform* t = transform();
    MarkMovesSeen();
    const uint64_t version = t->version();
    builtScale_ = t->lossyScale();
    hasChildParts_ = HasChildParts();
    const btTransform frame = bt::Pose(t->position(), t->rotation());
    const std::vector<ShapePart> parts = CollectParts(frame.inverse(), version);
    com_ = comExplicit_ ? explicitCom_ : CenterOf(parts);
    body_->setCollisionShape(AssembleShape(parts));
    ApplyMassAndFlags();
    // The frame carries no scale. Scale is handled in the colliders' shapes and poses, and
    // builtScale_ notes which one was used.
    const btTransform world = frame * Offset(com_);
    body_->setWorldTransform(world);
    body_->setInterpolationWorldTransform(world);
    pushedRotationValid_ = false;
    syncedVersion_ = version;
    PlaceTriggerParts(world.inverse(), version);
    world_->InsertBody(*this);
}

void Rigidbody::DropShape() {
    world_->ExtractBody(*this);
    // Nothing may point at shapes that EnsureShape is about to replace.
    body_->setCollisionShape(emptyShape_.get());
    compound_.reset();
    childColliders_.clear();
}

void Rigidbody::MarkMovesSeen() {
    // A rebuild reads everything afresh: the moves told so far are seen, and the
    // body goes in with the layers of now.
    syncPending_ = false;
    relayerPending_ = false;
    Acknowledge();
    AcknowledgeParts();
}

// Rebuild caches the answer in hasChildParts_, which lets the per-step check skip the colliders of
// a body that has them all on its own object.
bool Rigidbody::HasChildParts() const {
    const Transform* t = transform();
    for (const auto* list : {&solids_, &triggers_})
        for (const Collider* c : *list)
            if (c->transform() != t) return true;
    return false;
}

std::vector<Rigidbody::ShapePart> Rigidbody::CollectParts(const btTransform& toLocal, uint64_t version) {
    std::vector<ShapePart> parts;
    for (Collider* c : solids_) {
        // Recorded before the shape is tried, so that a collider left out below does not look
        // moved to CollidersMoved in every step.
        c->relVersion_ = c->transform()->version() - version;
        if (!c->EnsureShape()) continue;
        if (!kinematic_ && !c->allowedOnDynamicBody()) {
            c->RejectParameter("triangle meshes only collide as static or kinematic geometry; left out of the body of \"" +
                               name() + "\"");
            continue;
        }
        Vector3 p;
        Quaternion q;
        c->ShapePose(p, q);
        // Volume serves as the weight, as if all parts had the same density. The small floor keeps
        // a part without volume from making the total zero.
        parts.push_back({c, toLocal * bt::Pose(p, q), std::max(c->volume(bt::Abs(c->builtScale_)), 1e-6f)});
    }
    return parts;
}

// Weighted mean of the part origins: weight 1 at x = 0 and weight 3 at x = 4 give 12 / 4 = 3.
// Without parts the centre is the object's origin.
Vector3 Rigidbody::CenterOf(const std::vector<ShapePart>& parts) {
    btVector3 sum(0, 0, 0);
    float total = 0;
    for (const ShapePart& part : parts) {
        sum += part.pose.getOrigin() * part.weight;
        total += part.weight;
    }
    return total > 0 ? bt::FromBt(sum / total) : Vector3{};
}

btCollisionShape* Rigidbody::AssembleShape(const std::vector<ShapePart>& parts) {
    if (parts.empty()) return emptyShape_.get();
    // The shape must have the centre of mass at its origin, so each part is shifted by the
    // opposite of com_.
    const btTransform fromCom = Offset(-com_);
    // One collider at the centre of mass is the body's shape as it is.
    if (parts.size() == 1 && NearIdentity(fromCom * parts[0].pose)) {
        childColliders_.push_back(parts[0].collider);
        return parts[0].collider->shape_.get();
    }
    compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (const ShapePart& part : parts) {
        compound_->addChildShape(fromCom * part.pose, part.collider->shape_.get());
        // Added in the same order as the child shapes, so a compound child index from Bullet is
        // also the index into childColliders_, which ColliderAt relies on.
        childColliders_.push_back(part.collider);
    }
    return compound_.get();
}

void Rigidbody::PlaceTriggerParts(const btTransform& worldToBody, uint64_t version) {
    for (Collider* c : triggers_) {
        c->relVersion_ = c->transform()->version() - version;
        if (!c->EnsureShape()) continue;
        c->EnsureObject();
        Vector3 p;
        Quaternion q;
        c->ShapePose(p, q);
        // Stored relative to Bullet's body pose, centre of mass included, so PlaceTriggers can
        // multiply it straight onto the body's world transform.
        btTransform local = worldToBody * bt::Pose(p, q);
        c->localPosition_ = bt::FromBt(local.getOrigin());
        c->localRotation_ = bt::FromBt(local.getRotation());
    }
}

// A child's version counts its parent's moves too, so the difference between the two shows whether
// the child moved by itself. Child 7 and body 5 give 2; after a move of the body 8 and 6 still
// give 2, but a further move of the child gives 3. The subtraction is unsigned, and a wrapped
// result compares just as well.
bool Rigidbody::CollidersMoved(uint64_t version) const {
    if (transform_->lossyScale() != builtScale_) return true;
    if (!hasChildParts_) return false;
    auto moved = [&](const Collider* c) {
        const Transform* ct = c->transform();
        if (ct == transform_) return false;
        return ct->version() - version != c->relVersion_ || ct->lossyScale() != c->builtScale_;
    };
    return std::any_of(solids_.begin(), solids_.end(), moved) || std::any_of(triggers_.begin(), triggers_.end(), moved);
}

void Rigidbody::Relayer() {
    relayerPending_ = false;
    // Triggers are Bullet objects of their own and pair by their own object's layer.
    bool relayer = gameObject()->layer() != layerInWorld_;
    for (size_t i = 0; i < triggers_.size() && !relayer; ++i)
        relayer = triggers_[i]->inBullet_ && triggers_[i]->gameObject()->layer() != triggers_[i]->layerInWorld_;
    if (!relayer) return;
    // Bullet fixes an object's collision group and mask when it is added, so a new layer takes
    // effect by leaving and joining again. The shape and pose are kept.
    world_->ExtractBody(*this);
    world_->InsertBody(*this);
}

void Rigidbody::SyncFromTransform() {
    if (relayerPending_) Relayer();
    const uint64_t version = transform_->version();
    const bool bodyMoved = version != syncedVersion_;
    // Colliders on children can move on their own while the body stands still.
    if (!bodyMoved && !hasChildParts_) return;
    // Colliders on the body's own object only change with its scale.
    const bool partsMayHaveMoved = hasChildParts_ || transform_->lossyScale() != builtScale_;
    if (partsMayHaveMoved && CollidersMoved(version)) {
        // Rebuild also takes the new placement from the transform, so nothing is left to push
        // afterwards.
        Rebuild();
        return;
    }
    if (bodyMoved) PushPlacement(version);
}

void Rigidbody::PushPlacement(uint64_t version) {
    const Transform& t = *transform_;
    const Quaternion q = t.rotation();
    // Edited in place: traffic pushes hundreds of these every step.
    btTransform& w = body_->getWorldTransform();
    // A copy, not a reference: w is overwritten below, and the length of the jump is measured from
    // the old origin.
    const btVector3 before = w.getOrigin();
    // Traffic mostly drives straight on: rebuild the basis only when the rotation changed.
    if (!(pushedRotationValid_ && q.x == pushedRotation_.x && q.y == pushedRotation_.y && q.z == pushedRotation_.z &&
          q.w == pushedRotation_.w)) {
        w.setRotation(bt::ToBt(q));
        pushedRotation_ = q;
        // Valid for kinematic bodies alone, because the simulation turns a dynamic body's basis
        // and the remembered rotation would no longer describe it.
        pushedRotationValid_ = kinematic_;
    }
    btVector3 origin = bt::ToBt(t.position());
    if (com_.x != 0 || com_.y != 0 || com_.z != 0) origin += w.getBasis() * bt::ToBt(com_);
    w.setOrigin(origin);
    syncedVersion_ = version;
    // A kinematic body keeps its previous placement for Bullet to derive its velocity.
    const bool jumped = (origin - before).length2() > kTeleportDistance * kTeleportDistance;
    // For example, a move of 0.3 in a step of 0.02 becomes a speed of 15, which pushes what the
    // body touches. A jump beyond the limit goes on to the next line, which closes the gap and
    // leaves no speed.
    if (kinematic_ && !jumped) return;
    body_->setInterpolationWorldTransform(w);
    if (!kinematic_) body_->activate();
}

bool Rigidbody::MoveToQueued() {
    // The half that was not queued keeps its current value, so MovePosition alone leaves the
    // rotation as it was.
    Vector3 p = movePositionQueued_ ? movePosition_ : position();
    Quaternion q = moveRotationQueued_ ? moveRotation_ : rotation();
    btTransform w = bt::PoseAt(p, q, com_);
    body_->setWorldTransform(w);
    pushedRotationValid_ = false;
    // A dynamic body is set down at the target without gaining speed from the move. A kinematic
    // one keeps its old interpolation transform, so Bullet gives it the velocity that covers the
    // distance.
    if (!kinematic_) {
        body_->setInterpolationWorldTransform(w);
        body_->activate();
    }
    movePositionQueued_ = moveRotationQueued_ = false;
    return true;
}

bool Rigidbody::PreStep(float dt) {
    if (dt != dampingDt_) ApplyDamping(dt);
    const bool synced = TakeSync();
    // Transform changes go in before queued moves, so a queued target wins over a transform
    // written in the same frame. The triggers follow after both and end up at the final pose.
    if (synced) SyncFromTransform();
    moved_ = ApplyQueuedMove();
    if (!triggers_.empty()) PlaceTriggers();
    if (kinematic_) {
        // Bullet keeps kinematic bodies out of its islands: what hangs from one
        // would sleep on in the air while it moves.
        if ((synced || moved_) && !joints_.empty()) WakeJointed();
        // The result tells whether the step may leave something to write back. A kinematic body
        // that just followed its transform has nothing, since the transform already holds the
        // pose.
        return moved_;
    }
    // Kept because the solver changes these during the step, while ContactVelocity must answer
    // with the motion from before the impact.
    preVelocity_ = bt::FromBt(body_->getLinearVelocity());
    preAngularVelocity_ = bt::FromBt(body_->getAngularVelocity());
    preCom_ = bt::FromBt(body_->getCenterOfMassPosition());
    wasActive_ = body_->isActive();
    return true;
}

void Rigidbody::WakeJointed() {
    for (Joint* j : joints_) j->WakeBodies();
}

void Rigidbody::PostStep() {
    // A dynamic body is skipped if it slept before and after the step and was not moved. One that
    // fell asleep during this step is still written, so its last bit of motion reaches the
    // transform.
    if (kinematic_ ? !moved_ : (!wasActive_ && !body_->isActive() && !moved_)) return;
    Transform* t = transform_;
    const btTransform& w = body_->getWorldTransform();
    t->SetPositionAndRotation(bt::FromBt(w * bt::ToBt(-com_)), bt::FromBt(w.getRotation()));
    // Our own write is not a move by code.
    syncedVersion_ = t->version();
}

void Rigidbody::PlaceTriggers() {
    const btTransform& w = body_->getWorldTransform();
    for (Collider* c : triggers_)
        if (c->object_) c->object_->setWorldTransform(w * bt::Pose(c->localPosition_, c->localRotation_));
}

Collider* Rigidbody::ColliderAt(int childIndex) const {
    // Without a compound there is one collider at most, and the index is ignored: for a plain
    // shape Bullet may pass -1, and for a mesh a triangle number.
    if (!compound_) return childColliders_.empty() ? nullptr : childColliders_.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(childColliders_.size())) return nullptr;
    return childColliders_[static_cast<size_t>(childIndex)];
}

Vector3 Rigidbody::ContactVelocity(Vector3 worldPoint) const {
    if (kinematic_) return GetPointVelocity(worldPoint);
    // Same formula as GetPointVelocity, but with the values saved in PreStep. A body that fell at
    // 10 and was stopped by the floor in this step still reports 10 downwards. A kinematic body is
    // not slowed by contacts, so its current velocity serves.
    return preVelocity_ + Vector3::Cross(preAngularVelocity_, worldPoint - preCom_);
}

}  // namespace fh
