#include "world/HeliPropeller.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/HelicopterController.h"

namespace fh {

namespace {
constexpr float kHitForceFallPerSecond = 6.0f;
constexpr float kDrainAbove = 0.75f;      // of the maximum engine force
constexpr float kDrainPerSecond = 0.6f;   // of the maximum engine force
}  // namespace

void HeliPropeller::Awake() { _heli = transform()->root()->gameObject(); }

// The helicopter's kit sits on the root when the helicopter is a scene of its
// own; nested under a level's players, the nearest one above the rotor.
HelicopterController* HeliPropeller::Kit() {
    if (!kit_) {
        GameObject* heli = _heli.get();
        HelicopterController* kit = heli ? heli->GetComponent<HelicopterController>() : nullptr;
        kit_ = kit ? kit : gameObject()->GetComponentInParent<HelicopterController>();
    }
    return kit_.get();
}

void HeliPropeller::FixedUpdate() {
    const float dt = Time::deltaTime();
    HelicopterController* kit = Kit();
    if (_hitForce > 0) {
        if (kit) kit->Spin(_hitForce);
        _hitForce -= kHitForceFallPerSecond * dt;
    }
    if (_hit && kit && kit->EngineForce() > kDrainAbove * kit->MaxEngineForce)
        kit->set_EngineForce(kit->EngineForce() - kDrainPerSecond * kit->MaxEngineForce * dt);
    GameObject* blades = HeliBlades.get();
    if (!blades) return;
    const float degrees = _heliEngineForceValue * bladeRoationSpeed * dt;
    blades->transform()->Rotate(RotorType == 0 ? Vector3{0, degrees, 0} : Vector3{degrees, 0, 0});
}

}  // namespace fh
