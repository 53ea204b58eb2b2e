#include "platform/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Safely.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"

namespace fh {

namespace {

// Broadphase pairing: the group rules, the same-body rule and the layer matrix.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int body0 = o0->getUserIndex2(), body1 = o1->getUserIndex2();
        if (body0 != 0 && body0 == body1) return false;  // parts of one body never meet
        return world.LayersCollide(o0->getUserIndex(), o1->getUserIndex());
    }
    const PhysicsWorld& world;
};

}  // namespace

struct PhysicsWorld::Bullet {
    explicit Bullet(const PhysicsWorld& owner) : filter(owner) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping and static objects keep their boxes; moved ones are updated one by one.
        world.setForceUpdateAllAabbs(false);
    }
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

struct PhysicsWorld::StaticEntry {
    Collider* collider;
    Transform* transform;
    GameObject* object;
    uint64_t version;
};

PhysicsWorld::PhysicsWorld(Vector3 gravity) : bt_(std::make_unique<Bullet>(*this)), gravity_(gravity) {
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
    bt_->world.setGravity(bt::ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() { Shutdown(); }

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<PhysicsWorld>() : nullptr;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bt_->world; }

void PhysicsWorld::Shutdown() {
    // Whatever is still registered lets go of this world (the scenes are gone by now).
    while (!joints_.empty()) RemoveJoint(*joints_.back());
    while (!vehicles_.empty()) RemoveVehicle(*vehicles_.back());
    while (!bodies_.empty()) {
        Rigidbody& b = *bodies_.back();
        ExtractBody(b);
        for (auto* list : {&b.solids_, &b.triggers_})
            for (Collider* c : *list) {
                c->world_ = nullptr;
                c->body_ = nullptr;
                c->FollowTransform(false);
            }
        b.solids_.clear();
        b.triggers_.clear();
        RemoveBody(b);
    }
    while (!statics_.empty()) RemoveCollider(*statics_.back().collider);
    dirtyBodies_.clear();
    tracker_.Clear();
}

// ---- settings -------------------------------------------------------------------

void PhysicsWorld::set_gravity(Vector3 g) {
    if (!g.IsFinite()) {
        Debug::LogError("Physics: gravity " + bt::Text(g) + " is not finite; kept " + bt::Text(gravity_));
        return;
    }
    gravity_ = g;
    bt_->world.setGravity(bt::ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError(fmt::format("Physics.IgnoreLayerCollision: layers {} and {} must lie in 0..31", a, b));
        return;
    }
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        collides_[a] &= ~bitB;
        collides_[b] &= ~bitA;
    } else {
        collides_[a] |= bitB;
        collides_[b] |= bitA;
    }
    // Existing broadphase pairs were filtered with the old matrix.
    refilter_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError(fmt::format("Physics.GetIgnoreLayerCollision: layers {} and {} must lie in 0..31", a, b));
        return false;
    }
    return !LayersCollide(a, b);
}

// ---- registration -----------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (object->getUserIndex3()) {
        case bt::kColliderObject: return static_cast<Collider*>(object->getUserPointer());
        case bt::kBodyObject: return static_cast<Rigidbody*>(object->getUserPointer())->ColliderAt(childIndex);
        default: return nullptr;
    }
}

std::span<Collider* const> PhysicsWorld::BodyCollidersOf(const btCollisionObject* object) {
    if (object->getUserIndex3() != bt::kBodyObject) return {};
    return static_cast<Rigidbody*>(object->getUserPointer())->childColliders_;
}

int PhysicsWorld::BodyIdOf(const Rigidbody* b) const { return b && b->world_ == this ? b->id_ : 0; }

Rigidbody* PhysicsWorld::BodyFor(const Collider& c) const {
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        Rigidbody* b = t->gameObject()->GetComponent<Rigidbody>();
        if (b && b->world_ == this) return b;
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_ || !c.transform()) return;
    c.world_ = this;
    if (Rigidbody* b = BodyFor(c))
        b->Attach(c);
    else
        MakeStatic(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    tracker_.Forget(c);
    if (c.body_)
        c.body_->Detach(c);
    else
        ReleaseStatic(c);
    ExtractOwnObject(c);
    c.world_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.body_) {
        // The body points at the old shape: out of Bullet until it is rebuilt.
        ExtractBody(*c.body_);
        c.body_->MarkDirty();
        return;
    }
    if (c.staticSlot_ >= 0) RebuildStatic(c);
}

void PhysicsWorld::MakeStatic(Collider& c) {
    c.EnsureShape();
    c.staticSlot_ = static_cast<int>(statics_.size());
    statics_.push_back(StaticEntry{&c, c.transform(), c.gameObject(), c.transform()->version()});
    c.FollowTransform(true);
    if (c.hasShape()) InsertOwnObject(c);
}

void PhysicsWorld::StaticMoved(Collider& c) {
    if (c.staticSlot_ < 0 || c.staticQueued_) return;
    c.staticQueued_ = true;
    movedStatics_.push_back(&c);
}

void PhysicsWorld::ReleaseStatic(Collider& c) {
    ExtractOwnObject(c);
    int slot = c.staticSlot_;
    if (slot < 0) return;
    c.FollowTransform(false);
    if (c.staticQueued_) std::erase(movedStatics_, &c);
    c.staticQueued_ = false;
    c.staticSlot_ = -1;
    if (slot != static_cast<int>(statics_.size()) - 1) {
        statics_[static_cast<size_t>(slot)] = statics_.back();
        statics_[static_cast<size_t>(slot)].collider->staticSlot_ = slot;
    }
    statics_.pop_back();
}

void PhysicsWorld::RebuildStatic(Collider& c) {
    ExtractOwnObject(c);
    if (c.EnsureShape()) InsertOwnObject(c);
}

void PhysicsWorld::InsertOwnObject(Collider& c) {
    if (c.inBullet_ || !c.hasShape()) return;
    btCollisionObject& o = c.EnsureObject();
    const bool attached = c.body_ != nullptr;
    int group = attached ? bt::kBodyTrigger : (c.isTrigger() ? bt::kStaticTrigger : bt::kStatic);
    int flags = attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    int layer = c.gameObject()->layer();
    o.setUserIndex(layer);
    o.setUserIndex2(attached ? c.body_->id_ : 0);
    if (!attached) {
        Vector3 p;
        Quaternion q;
        c.ShapePose(p, q);
        o.setWorldTransform(bt::Pose(p, q));
    }
    bt_->world.addCollisionObject(&o, group, bt::MaskOf(group));
    // Static objects sleep: Bullet then skips their bounding boxes every step.
    o.forceActivationState(attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.inBullet_ = true;
    c.layerInWorld_ = layer;
}

void PhysicsWorld::ExtractOwnObject(Collider& c) {
    if (!c.inBullet_) return;
    bt_->world.removeCollisionObject(c.object_.get());
    c.inBullet_ = false;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.world_ || !b.gameObject()) return;
    b.world_ = this;
    b.transform_ = b.transform();
    if (++lastBodyId_ <= 0) lastBodyId_ = 1;
    b.id_ = lastBodyId_;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    // Colliders below that now belong to this body move over to it.
    for (Collider* c : b.gameObject()->GetComponentsInChildren<Collider>()) {
        if (c->world_ != this || c->body_ == &b || BodyFor(*c) != &b) continue;
        tracker_.Forget(*c);
        if (c->body_)
            c->body_->Detach(*c);
        else
            ReleaseStatic(*c);
        ExtractOwnObject(*c);
        b.Attach(*c);
    }
    if (!b.kinematic_) AddDynamic(b);
    b.Watch(b.transform_);
    b.dirty_ = false;
    b.MarkDirty();
    b.ApplyMassAndFlags();
    QueueBody(b);
    // Joints waiting for this body try again at the next flush.
    if (!queuedJoints_.empty()) jointsDue_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b.world_ != this) return;
    for (VehicleController* v : vehicles_)
        if (v->vehicleBody_ == &b) v->ReleaseVehicle();
    ExtractBody(b);
    // Its joints end; an enabled one is made again if the body comes back.
    while (!b.joints_.empty()) {
        Joint& j = *b.joints_.back();
        j.Forget();
        QueueJoint(j);
    }
    std::vector<Collider*> colliders = b.solids_;
    colliders.insert(colliders.end(), b.triggers_.begin(), b.triggers_.end());
    b.solids_.clear();
    b.triggers_.clear();
    b.childColliders_.clear();
    b.body_->setCollisionShape(b.emptyShape_.get());
    b.compound_.reset();

    int slot = b.slot_;
    if (slot >= 0 && slot < static_cast<int>(bodies_.size())) {
        bodies_[static_cast<size_t>(slot)] = bodies_.back();
        bodies_[static_cast<size_t>(slot)]->slot_ = slot;
        bodies_.pop_back();
    }
    dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), &b), dirtyBodies_.end());
    RemoveDynamic(b);
    if (b.queued_) std::erase(queuedBodies_, &b);
    b.queued_ = false;
    b.syncPending_ = false;
    b.Watch(nullptr);
    b.slot_ = -1;
    b.id_ = 0;
    b.world_ = nullptr;
    b.transform_ = nullptr;
    b.dirty_ = false;

    for (Collider* c : colliders) {
        tracker_.Forget(*c);
        c->body_ = nullptr;
        c->FollowTransform(false);
        ExtractOwnObject(*c);
        // A collider that is about to be disabled with its object waits for that;
        // one that stays goes to the next body up, or becomes static.
        GameObject* go = c->gameObject();
        if (!go || !go->activeInHierarchy() || !c->enabled()) continue;
        if (Rigidbody* up = BodyFor(*c))
            up->Attach(*c);
        else
            MakeStatic(*c);
    }
}

void PhysicsWorld::BodyChanged(Rigidbody& b) { dirtyBodies_.push_back(&b); }

void PhysicsWorld::BodyKindChanged(Rigidbody& b) {
    if (b.world_ != this) return;
    if (b.kinematic_)
        RemoveDynamic(b);
    else
        AddDynamic(b);
    QueueBody(b);
}

void PhysicsWorld::QueueBody(Rigidbody& b) {
    if (b.world_ != this || b.queued_ || !b.kinematic_) return;
    b.queued_ = true;
    queuedBodies_.push_back(&b);
}

void PhysicsWorld::AddDynamic(Rigidbody& b) {
    if (b.dynamicSlot_ >= 0) return;
    b.dynamicSlot_ = static_cast<int>(dynamicBodies_.size());
    dynamicBodies_.push_back(&b);
}

void PhysicsWorld::RemoveDynamic(Rigidbody& b) {
    const int slot = b.dynamicSlot_;
    if (slot < 0 || slot >= static_cast<int>(dynamicBodies_.size())) return;
    dynamicBodies_[static_cast<size_t>(slot)] = dynamicBodies_.back();
    dynamicBodies_[static_cast<size_t>(slot)]->dynamicSlot_ = slot;
    dynamicBodies_.pop_back();
    b.dynamicSlot_ = -1;
}

void PhysicsWorld::InsertBody(Rigidbody& b) {
    if (b.inBullet_) return;
    int layer = b.gameObject()->layer();
    int group = b.kinematic_ ? bt::kKinematic : bt::kDynamic;
    b.body_->setUserIndex(layer);
    b.body_->setUserIndex2(b.id_);
    bt_->world.addRigidBody(b.body_.get(), group, bt::MaskOf(group));
    b.inBullet_ = true;
    b.layerInWorld_ = layer;
    b.PlaceTriggers();
    for (Collider* c : b.triggers_) InsertOwnObject(*c);
    // A joint goes back in with its body, at the body's centre of mass of now.
    for (Joint* j : b.joints_) j->Insert();
}

void PhysicsWorld::ExtractBody(Rigidbody& b) {
    // Bullet would go on solving a constraint whose body left its world.
    for (Joint* j : b.joints_) j->Extract();
    for (Collider* c : b.triggers_) ExtractOwnObject(*c);
    if (!b.inBullet_) return;
    bt_->world.removeRigidBody(b.body_.get());
    b.inBullet_ = false;
}

void PhysicsWorld::AddVehicle(VehicleController& v) {
    if (v.world_) return;
    v.world_ = this;
    vehicles_.push_back(&v);
}

void PhysicsWorld::RemoveVehicle(VehicleController& v) {
    if (v.world_ != this) return;
    v.ReleaseVehicle();
    vehicles_.erase(std::remove(vehicles_.begin(), vehicles_.end(), &v), vehicles_.end());
    v.world_ = nullptr;
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.world_) return;
    j.world_ = this;
    joints_.push_back(&j);
    QueueJoint(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.world_ != this) return;
    j.Forget();
    std::erase(joints_, &j);
    if (j.queued_) std::erase(queuedJoints_, &j);
    j.queued_ = false;
    j.world_ = nullptr;
}

void PhysicsWorld::QueueJoint(Joint& j) {
    if (j.world_ != this) return;
    jointsDue_ = true;
    if (j.queued_) return;
    j.queued_ = true;
    queuedJoints_.push_back(&j);
}

void PhysicsWorld::MakeJoints() {
    jointsDue_ = false;
    // No game code runs in here, so the list holds still; the ones still waiting
    // for a body stay for the next body that arrives.
    size_t kept = 0;
    for (Joint* j : queuedJoints_) {
        if (j->TryMake())
            j->queued_ = false;
        else
            queuedJoints_[kept++] = j;
    }
    queuedJoints_.resize(kept);
}

void PhysicsWorld::RefilterAll() {
    refilter_ = false;
    for (Rigidbody* b : bodies_) {
        if (!b->inBullet_) continue;
        ExtractBody(*b);
        InsertBody(*b);
    }
    for (StaticEntry& e : statics_) {
        if (!e.collider->inBullet_) continue;
        ExtractOwnObject(*e.collider);
        InsertOwnObject(*e.collider);
    }
}

void PhysicsWorld::Flush() {
    if (refilter_) RefilterAll();
    // Rebuild may not add bodies, but a rebuilt body's flush must not run twice.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* b = dirtyBodies_[i];
        if (b->world_ == this && b->dirty_) b->Rebuild();
    }
    dirtyBodies_.clear();
    // After the rebuilds: a joint needs its bodies in Bullet and their centres of mass.
    if (jointsDue_) MakeJoints();
}

// ---- stepping ---------------------------------------------------------------------

void PhysicsWorld::SyncStatic(StaticEntry& e) {
    Collider& c = *e.collider;
    const uint64_t version = e.transform->version();
    const int layer = e.object->layer();
    if (version == e.version && layer == c.layerInWorld_) return;
    e.version = version;
    if (c.ShapeIsStale() || layer != c.layerInWorld_) {
        RebuildStatic(c);
        return;
    }
    if (!c.inBullet_) return;
    Vector3 p;
    Quaternion q;
    c.ShapePose(p, q);
    c.object_->setWorldTransform(bt::Pose(p, q));
    bt_->world.updateSingleAabb(c.object_.get());
}

void PhysicsWorld::SyncMovedStatics() {
    for (size_t i = 0; i < movedStatics_.size(); ++i) {
        Collider& c = *movedStatics_[i];
        c.staticQueued_ = false;
        c.MarkMoveSeen();
        SyncStatic(statics_[static_cast<size_t>(c.staticSlot_)]);
    }
    movedStatics_.clear();
}

void PhysicsWorld::VisitQueuedBodies(float dt) {
    // A queued body that turned dynamic meanwhile gets its visit in the dynamic pass.
    for (size_t i = 0; i < queuedBodies_.size(); ++i) {
        Rigidbody* b = queuedBodies_[i];
        b->queued_ = false;
        if (b->kinematic_ && b->PreStep(dt)) movedBodies_.push_back(b);
    }
    queuedBodies_.clear();
}

void PhysicsWorld::PreStep(float dt) {
    // Kinematic bodies that only follow their transforms need no visit after the step.
    movedBodies_.clear();
    VisitQueuedBodies(dt);
    for (Rigidbody* b : dynamicBodies_)
        if (b->PreStep(dt)) movedBodies_.push_back(b);
    SyncMovedStatics();
    for (size_t i = 0; i < vehicles_.size(); ++i) vehicles_[i]->SyncBeforeStep(dt);
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->SyncFromTransform();
        bodies_[i]->PlaceTriggers();
    }
    for (StaticEntry& e : statics_) SyncStatic(e);
    bt_->world.updateAabbs();
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0) || dispatching_) return;
    Flush();
    PreStep(dt);
    bt_->world.stepSimulation(dt, 0, dt);
    ++steps_;
    // No callback runs between PreStep and here, so every listed body is still registered.
    for (Rigidbody* b : movedBodies_) b->PostStep();
    for (size_t i = 0; i < vehicles_.size(); ++i) vehicles_[i]->AfterStep();
    CollectContacts();
    DispatchContacts();
}

void PhysicsWorld::CollectContacts() {
    auto VelocityAt = [](const Collider& c, Vector3 point) {
        const Rigidbody* b = c.body_;
        return b ? b->ContactVelocity(point) : Vector3{};
    };
    tracker_.Begin();
    btCollisionDispatcher& d = bt_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Collider* lastA = nullptr;
        Collider* lastB = nullptr;
        bool swapped = false, trigger = false;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > bt::kContactOffset) continue;
            Collider* c0 = ColliderOf(o0, p.m_index0);
            Collider* c1 = ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Vector3 at = bt::FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            if (c0 != lastA || c1 != lastB) {
                lastA = c0;
                lastB = c1;
                trigger = c0->isTrigger() || c1->isTrigger();
                Vector3 relative = trigger ? Vector3{} : VelocityAt(*c1, at) - VelocityAt(*c0, at);
                tracker_.Add(*c0, *c1, trigger, relative, swapped);
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            Vector3 normal = bt::FromBt(p.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = at;
            cp.separation = p.getDistance();
            // The solver's figure for this step: the manifold keeps it until the next one.
            cp.impulse = p.getAppliedImpulse();
            cp.normal = swapped ? -normal : normal;
            cp.thisCollider = swapped ? c1 : c0;
            cp.otherCollider = swapped ? c0 : c1;
            tracker_.AddContact(cp);
        }
    }
}

bool PhysicsWorld::EventValid(const ContactTracker::Event& e) const {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || a->world_ != this || b->world_ != this) return false;
    // An exit is owed only while neither side left the world meanwhile (it may be
    // back already, after a disable and enable inside an earlier callback).
    if (e.phase == ContactTracker::Phase::Exit) return !tracker_.LeftSinceFinish(e.key);
    return tracker_.IsLive(e.key);
}

void PhysicsWorld::FillCollision(const ContactTracker::Event& e, bool sideA) {
    // One Collision for every delivery: its contact list keeps its capacity.
    Collision& collision = collision_;
    Collider& other = sideA ? *e.b : *e.a;
    collision.collider = &other;
    collision.gameObject = other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.transform = collision.rigidbody ? collision.rigidbody->transform() : other.transform();
    collision.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    const ContactPoint* contacts = tracker_.Contacts(e);
    collision.contacts.assign(contacts, contacts + e.contactCount);
    collision.impulse = Vector3{};
    for (ContactPoint& cp : collision.contacts) {
        if (!sideA) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        // The normal points toward this side, the way the solver pushed it.
        collision.impulse += cp.normal * cp.impulse;
    }
}

void PhysicsWorld::CallHook(Component& comp, const ContactTracker::Event& e, Collider& other) {
    using Phase = ContactTracker::Phase;
    if (e.trigger) {
        switch (e.phase) {
            case Phase::Enter: return Safely(comp, "OnTriggerEnter", [&] { comp.OnTriggerEnter(other); });
            case Phase::Stay: return Safely(comp, "OnTriggerStay", [&] { comp.OnTriggerStay(other); });
            case Phase::Exit: return Safely(comp, "OnTriggerExit", [&] { comp.OnTriggerExit(other); });
        }
        return;
    }
    switch (e.phase) {
        case Phase::Enter: return Safely(comp, "OnCollisionEnter", [&] { comp.OnCollisionEnter(collision_); });
        case Phase::Stay: return Safely(comp, "OnCollisionStay", [&] { comp.OnCollisionStay(collision_); });
        case Phase::Exit: return Safely(comp, "OnCollisionExit", [&] { comp.OnCollisionExit(collision_); });
    }
}

GameObject* PhysicsWorld::Receiver(const ContactTracker::Event& e, bool sideA, int target) {
    Collider* self = sideA ? e.a.get() : e.b.get();
    GameObject* go = self->gameObject();
    if (target == 0) return go;
    // A part of a compound body: its body's object hears it too.
    Rigidbody* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    return bodyObject != go ? bodyObject : nullptr;
}

bool PhysicsWorld::StillValid(const ContactTracker::Event& e, uint64_t& checked) const {
    // A full check again only when a collider left the world meanwhile (every
    // disable, hide or destroy goes through the tracker's Forget).
    if (tracker_.generation() == checked) return true;
    checked = tracker_.generation();
    return EventValid(e);
}

bool PhysicsWorld::Deliver(const ContactTracker::Event& e, bool sideA) {
    if (!EventValid(e)) return false;
    if (!e.trigger) FillCollision(e, sideA);
    uint64_t checked = tracker_.generation();
    // The collider's own object, then (for a part of a compound body) the body's
    // object. Callbacks may change anything, so each one starts from the event again.
    for (int target = 0; target < 2; ++target) {
        for (size_t i = 0;; ++i) {
            if (!StillValid(e, checked)) return false;
            GameObject* go = Receiver(e, sideA, target);
            if (!go || i >= go->components().size()) break;
            Component* comp = go->components()[i].get();
            if (comp->destroyed()) continue;
            CallHook(*comp, e, sideA ? *e.b : *e.a);
        }
    }
    return true;
}

void PhysicsWorld::DispatchContacts() {
    events_.clear();
    tracker_.Finish(events_);
    if (events_.empty()) return;
    // Game code runs from here on: it may destroy, hide, disable or move anything.
    // Callbacks go to every component of the object, enabled or not, so a
    // disabled script can switch itself on when something arrives.
    dispatching_ = true;
    for (const ContactTracker::Event& e : events_)
        if (Deliver(e, true)) Deliver(e, false);
    dispatching_ = false;
    events_.clear();
}

}  // namespace fh
