#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class HelicopterController;

// Turns a rotor of the helicopter every physics step; a spin force and an
// engine-force drain stand ready for hits.
class HeliPropeller : public Behaviour {
public:
    int RotorType = 0;                 // 0: main rotor, about its own Y axis; else tail rotor, about X
    Ref<GameObject> HeliBlades;
    float bladeRoationSpeed = 600.0f;  // degrees per second at a force factor of 1
    float _hitForce = 0.0f;            // spin handed to the helicopter while positive
    float _heliEngineForceValue = 0.5f;
    bool _hit = false;                 // drains the engine force while set
    Ref<GameObject> _heli;             // the root of the helicopter's hierarchy

    void Awake() override;
    void FixedUpdate() override;

private:
    HelicopterController* Kit();
    Ref<HelicopterController> kit_;
};

}  // namespace fh
