#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/VehicleController.h"

namespace fh {

// A truck's engine sound. Every frame the looping hum's pitch follows the truck's
// speed against its top speed (idle when standing, highest at top speed and
// beyond) and its volume the engine's load (the throttle, or the speed if
// higher). A truck that is not the game controller's active player is silent.
class EngineHum : public Behaviour {
public:
    Ref<VehicleController> vehicle;  // the own object's when not set
    Ref<AudioSource> hum;            // the own object's when not set
    float idlePitch = 0.7f;
    float topPitch = 1.8f;
    float idleVolume = 0.35f;
    float fullVolume = 0.9f;
    float volumeResponse = 8.0f;  // per second: how fast the volume catches up with the load

    // The pitch at `speedKmh` for a truck whose top speed is `topSpeedKmh`.
    float PitchAt(float speedKmh, float topSpeedKmh) const;
    // The volume the hum heads for at this speed and throttle (-1..1).
    float VolumeAt(float speedKmh, float topSpeedKmh, float throttle) const;
    // Someone drives the truck: it is the active player (or there is no game controller).
    bool Driven() const;

    void Awake() override;
    void Update() override;

private:
    float volume_ = 0;
};

}  // namespace fh
