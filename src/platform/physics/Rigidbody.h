#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TransformWatcher.h"

class btCollisionShape;
class btTransform;
class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace fh {

class Collider;
class Joint;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, spread over the step (uses mass)
    Acceleration,    // metres per second squared over the step (ignores mass)
    Impulse,         // newton seconds, at once (uses mass)
    VelocityChange,  // metres per second, at once (ignores mass)
};

// Axes a body may not move along or turn about (world axes). Setting a value
// replaces the earlier one.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(bits)) != 0;
}

// A simulated body. Its shape is made of the colliders on its object and on
// children that have no body of their own. A dynamic body moves by forces and
// writes its placement to its transform after each physics step; moving the
// transform from code teleports it. A kinematic body stays where its transform
// (or MovePosition) puts it and pushes dynamic bodies out of the way.
class Rigidbody final : public Component, private TransformWatcher {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float kg);  // positive and finite
    bool isKinematic() const { return kinematic_; }
    // Turning kinematic stops the body at once.
    void set_isKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool on);
    // Velocity damping per second (0: none), linear and angular.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints c);

    // Metres per second; radians per second about each world axis.
    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    Vector3 angularVelocity() const;
    void set_angularVelocity(Vector3 w);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Centre of mass in the object's local space: from the colliders unless set.
    Vector3 centerOfMass() const;
    void set_centerOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Placement of the body (its object's origin). Setting teleports body and transform.
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    // Moves there during the next physics step: smoothly for a kinematic body
    // (it pushes what it meets), by a teleport for a dynamic one.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `centre` (lowered by `upwardsModifier` for the direction,
    // which lifts bodies), falling off linearly to nothing at `radius`
    // (radius 0: full force at any distance). Acts at the centre of mass.
    void AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class VehicleController;
    friend class Joint;

    bool inWorld() const { return world_ != nullptr; }
    bool CheckFinite(Vector3 v, const char* what) const;
    void MarkDirty();
    // The body's transform, a parent's or a part's moved (or a layer changed): the
    // next step pushes the body; the world visits a kinematic body only then.
    void OnTransformChanged() override { NeedSync(); }
    void OnLayerChanged() override { LayerChanged(); }
    void NeedSync() {
        syncPending_ = true;
        QueueVisit();
    }
    void LayerChanged() {
        relayerPending_ = true;
        NeedSync();
    }
    void QueueVisit();
    // True once after NeedSync; marks the body's and its parts' changes seen.
    bool TakeSync();
    void AcknowledgeParts();
    // World side.
    void Attach(Collider& c);
    void Detach(Collider& c);
    // Builds the body's shape from its colliders and places it at its transform.
    void Rebuild();
    struct ShapePart;  // a solid collider's place in the shape
    void DropShape();
    void MarkMovesSeen();
    bool HasChildParts() const;
    std::vector<ShapePart> CollectParts(const btTransform& toLocal, uint64_t version);
    static Vector3 CenterOf(const std::vector<ShapePart>& parts);
    btCollisionShape* AssembleShape(const std::vector<ShapePart>& parts);
    void PlaceTriggerParts(const btTransform& worldToBody, uint64_t version);
    void ApplyMassAndFlags();
    void ApplyDamping(float dt);
    void ApplyGravitySetting();
    void ApplyFactors();
    bool CollidersMoved(uint64_t version) const;
    void SyncFromTransform();
    // True when the step may move the body, so PostStep has to write it back.
    bool PreStep(float dt);
    bool ApplyQueuedMove() { return (movePositionQueued_ || moveRotationQueued_) && MoveToQueued(); }
    bool MoveToQueued();
    void WakeJointed();
    void Relayer();
    void PushPlacement(uint64_t version);
    void PostStep();
    void PlaceTriggers();
    void Teleport(Vector3 p, Quaternion q);
    Collider* ColliderAt(int childIndex) const;
    // Velocity of the body at a world point, as it was when the step's contacts were found.
    Vector3 ContactVelocity(Vector3 worldPoint) const;
    void SetKeepAwake(bool on);

    // Read on every visit of a moved body (hundreds per step with traffic): together.
    PhysicsWorld* world_ = nullptr;
    Transform* transform_ = nullptr;          // cached while registered
    std::unique_ptr<btRigidBody> body_;
    uint64_t syncedVersion_ = 0;
    Quaternion pushedRotation_{};              // kinematic: the rotation of the body's basis
    Vector3 builtScale_{};                    // the object's lossy scale at the last build
    Vector3 com_{};                           // effective centre of mass, object space
    float dampingDt_ = 0.0f;                  // step length the damping was converted for
    bool kinematic_ = false;
    bool queued_ = false;                     // in the world's list of bodies to visit
    bool syncPending_ = false;                // moved by code since the last push
    bool relayerPending_ = false;             // its or a trigger's object changed layer
    bool hasChildParts_ = false;              // a collider sits on a child object
    bool pushedRotationValid_ = false;        // pushedRotation_ is the body's basis
    bool movePositionQueued_ = false;
    bool moveRotationQueued_ = false;
    bool moved_ = false;                      // MovePosition applied this step
    std::vector<Collider*> triggers_;         // attached triggers (own Bullet objects)
    std::vector<Joint*> joints_;              // joints made with this body, either side

    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> solids_;           // attached non-trigger colliders
    std::vector<Collider*> childColliders_;   // collider of each part of the current shape
    int slot_ = -1;                           // index in the world's body list
    int dynamicSlot_ = -1;                    // index in the world's dynamic body list
    int id_ = 0;                              // same-body filter id while registered
    int layerInWorld_ = 0;
    bool inBullet_ = false;
    bool dirty_ = false;
    bool keepAwake_ = false;
    bool wasActive_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool comExplicit_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 explicitCom_{};
    Vector3 movePosition_{};
    Quaternion moveRotation_{};
    Vector3 preVelocity_{};
    Vector3 preAngularVelocity_{};
    Vector3 preCom_{};
};

}  // namespace fh
