#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A part of a game object. The engine calls the hooks below; a component type only
// joins the per-frame lists for the hooks it overrides (detected when it is added),
// so overrides must be public.
//
// What exists when each hook runs:
//  Awake      - once, when the object is first active in the hierarchy; every component
//               added in the same scene build or prefab copy already exists.
//  OnEnable   - each time "enabled and active in the hierarchy" becomes true.
//  Start      - once, before the first per-frame step (Update or FixedUpdate); the
//               scene's other components have all had Awake and OnEnable.
//  FixedUpdate- each physics step (0.02 s of scaled time), before the physics world steps.
//  Update, LateUpdate - each frame; LateUpdate after due invokes and sequences.
//  OnPointerDown, OnDrag - the pointer (mouse button 0 or the first finger) went
//               down over one of the object's colliders seen through a camera, or
//               moved while held after such a press; after the frame's physics
//               steps, before Update; only enabled components that have started.
//  OnDisable  - when either flag becomes false (also before OnDestroy).
//  OnDestroy  - once, when the object or component is destroyed, if Awake ran.
//
// Execution order: a type may declare `static constexpr int kExecutionOrder = n;`
// (inherited by its subclasses; default 0). Within one wake-up - a scene's objects
// when the scene is activated, or one template copy with whatever its builder made -
// components get Awake and OnEnable by ascending order, in hierarchy order among
// equals (objects depth first, components in the order added). Controllers that
// publish an instance for others to find declare kPublisherOrder, so the instance
// exists before any other component of the same wake-up asks for it. A component
// added to an object that is already awake wakes at once, whatever its order; the
// order of Start follows enabling, and per-frame hooks are not affected.
class Component : public Object {
public:
    static constexpr int kExecutionOrder = 0;
    static constexpr int kPublisherOrder = -100;

    // Null once the component has been destroyed and torn down.
    GameObject* gameObject() const { return gameObject_; }
    const std::string& name() const;
    // Its object's "Root/Parent/Name", or its own name once torn down: for log lines.
    std::string HierarchyPath() const;
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // Enabled flag of the component itself (components without the notion ignore it).
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enableCalled_; }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionStay(Collision& collision) {}
    virtual void OnCollisionExit(Collision& collision) {}

    virtual void OnPointerDown() {}
    virtual void OnDrag() {}

    // Lifecycle bookkeeping, owned by the engine.
    struct LifeState {
        unsigned hooks = 0;  // bit set of HookBits this type overrides
        bool awoken = false;
        bool started = false;
        bool startQueued = false;
        bool destroyCalled = false;
        int executionOrder = 0;  // the type's kExecutionOrder
        int listSlots[3] = {-1, -1, -1};
        int bucket[3] = {-1, -1, -1};
    };
    enum HookBits : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kStart = 8 };
    LifeState& life() { return life_; }
    void SetEnableCalled(bool v) { enableCalled_ = v; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool enableCalled_ = false;
    LifeState life_;
};

}  // namespace fh
