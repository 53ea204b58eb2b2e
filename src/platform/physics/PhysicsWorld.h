#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/ShapeCache.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace fh {

class Collider;
class Component;
class GameObject;
class Joint;
class Rigidbody;
class VehicleController;

// The physics world of an engine: a Bullet dynamics world stepped once per
// physics step (after every FixedUpdate), with the engine's objects mirrored
// into it. Add it before building scenes:
//   engine.AddService(std::make_unique<PhysicsWorld>());
// Components find it with PhysicsWorld::Current().
//
// One step: push what code moved (kinematic bodies and static colliders whose
// transform changed, teleported dynamic bodies), step Bullet, write dynamic
// bodies back to their transforms, then deliver trigger and collision callbacks.
// Moves are learnt from the transforms' change notices: a step visits every
// dynamic body, and only the kinematic bodies and static colliders that moved.
class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Vector3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current engine, or null.
    static PhysicsWorld* Current();

    Vector3 gravity() const { return gravity_; }
    void set_gravity(Vector3 g);

    // Layer collision matrix (layers 0..31); symmetric, everything collides at first.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return (collides_[a & 31] >> (b & 31)) & 1u; }
    // Layer mask of everything layer `layer` collides with.
    int CollisionMaskOf(int layer) const { return static_cast<int>(collides_[layer & 31]); }

    // What queries do with triggers when they do not say.
    bool queriesHitTriggers = true;

    long long stepCount() const { return steps_; }
    // The bodies in this world, in the order they joined it.
    std::span<Rigidbody* const> bodies() const { return bodies_; }

    // Rays, sweeps and overlaps against this world.
    PhysicsQueries& queries() { return queries_; }
    // Pushes every moved transform now (queries otherwise see the last step's placement).
    void SyncTransforms();

    // ---- the frame loop
    void FixedStep(float dt) override;
    void Shutdown() override;

    // ---- component side (colliders, bodies and vehicles register themselves)
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);  // shape parameters, trigger flag
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyChanged(Rigidbody& b);     // rebuilt before the next step or query
    void BodyKindChanged(Rigidbody& b); // turned kinematic or dynamic
    void QueueBody(Rigidbody& b);       // a kinematic body to visit in the next step
    void StaticMoved(Collider& c);      // a static collider's transform or layer changed
    void AddVehicle(VehicleController& v);
    void RemoveVehicle(VehicleController& v);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void QueueJoint(Joint& j);          // made (or refused) at the next flush
    // Applies pending rebuilds; every step and query starts with it.
    void Flush();
    btDiscreteDynamicsWorld& bullet();
    // Box, sphere and capsule shapes shared by equal colliders.
    ShapeCache& shapes() { return shapes_; }
    // The collider behind a Bullet object and a compound child index, or null.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // The colliders of a body's object, each part ColliderOf may name (none for other objects).
    static std::span<Collider* const> BodyCollidersOf(const btCollisionObject* object);
    // The same-body id of a body registered here (0: none, or not here).
    int BodyIdOf(const Rigidbody* b) const;
    void InsertBody(Rigidbody& b);
    void ExtractBody(Rigidbody& b);

private:
    struct Bullet;
    struct StaticEntry;

    void InsertOwnObject(Collider& c);
    void ExtractOwnObject(Collider& c);
    void MakeStatic(Collider& c);
    void ReleaseStatic(Collider& c);
    void RebuildStatic(Collider& c);
    Rigidbody* BodyFor(const Collider& c) const;
    void RefilterAll();
    void PreStep(float dt);
    void VisitQueuedBodies(float dt);
    void SyncStatic(StaticEntry& e);
    void SyncMovedStatics();
    void MakeJoints();
    void AddDynamic(Rigidbody& b);
    void RemoveDynamic(Rigidbody& b);
    void CollectContacts();
    void DispatchContacts();
    // Calls one side's hooks for an event; false once the event went stale.
    bool Deliver(const ContactTracker::Event& e, bool sideA);
    void FillCollision(const ContactTracker::Event& e, bool sideA);
    void CallHook(Component& comp, const ContactTracker::Event& e, Collider& other);
    static GameObject* Receiver(const ContactTracker::Event& e, bool sideA, int target);
    bool StillValid(const ContactTracker::Event& e, uint64_t& checked) const;
    bool EventValid(const ContactTracker::Event& e) const;

    std::unique_ptr<Bullet> bt_;
    ShapeCache shapes_;
    PhysicsQueries queries_{*this};
    Vector3 gravity_;
    uint32_t collides_[32];
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> dynamicBodies_;  // visited every step
    std::vector<Rigidbody*> queuedBodies_;   // kinematic bodies moved since the last step
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Rigidbody*> movedBodies_;  // written back after the current step
    std::vector<StaticEntry> statics_;
    std::vector<Collider*> movedStatics_;
    std::vector<VehicleController*> vehicles_;
    std::vector<Joint*> joints_;         // enabled joints, made or not
    std::vector<Joint*> queuedJoints_;   // to make: new, changed, or waiting for a body
    bool jointsDue_ = false;             // a joint or a body arrived since the last try
    ContactTracker tracker_;
    std::vector<ContactTracker::Event> events_;
    Collision collision_;  // what collision callbacks receive, reused
    long long steps_ = 0;
    int lastBodyId_ = 0;
    bool refilter_ = false;
    bool dispatching_ = false;
};

}  // namespace fh
