#include "world/HeliSounds.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/HelicopterController.h"

namespace fh {

namespace {
constexpr float kPitchFloor = 0.1f;
}  // namespace

void HeliSounds::Awake() {
    Transform* parent = transform()->parent();
    _heli = parent ? parent->gameObject() : nullptr;
    if (GameObject* heli = _heli.get()) kit_ = heli->GetComponent<HelicopterController>();
    sound_ = GetComponent<AudioSource>();
}

void HeliSounds::Update() {
    HelicopterController* kit = kit_.get();
    AudioSource* sound = sound_.get();
    if (!kit || !sound) return;
    // A kit without any engine force to give reads as standing still, not as a division by zero.
    const float max = kit->MaxEngineForce;
    const float share = max > 0 ? kit->EngineForce() / max : 0.0f;
    _heliEngineForceValue = std::isfinite(share) ? Mathf::Clamp01(share) : 0.0f;
    sound->set_volume(_heliEngineForceValue);
    sound->set_pitch(_heliEngineForceValue + kPitchFloor);
}

}  // namespace fh
