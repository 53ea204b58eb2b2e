#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class AudioSource;
class HelicopterController;

// The helicopter's engine sound: every frame its volume is the engine force's
// share of the maximum and its pitch that share + 0.1.
class HeliSounds : public Behaviour {
public:
    float _heliEngineForceValue = 0.0f;  // the share of the last frame, 0..1
    Ref<GameObject> _heli;               // the parent of the sound's object

    void Awake() override;
    void Update() override;

private:
    Ref<HelicopterController> kit_;
    Ref<AudioSource> sound_;
};

}  // namespace fh
