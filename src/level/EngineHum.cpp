#include "level/EngineHum.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace fh {

namespace {
// 0 standing, 1 at top speed or faster; a truck without a top speed stays at 0.
float SpeedShare(float speedKmh, float topSpeedKmh) {
    if (!(topSpeedKmh > 0) || !std::isfinite(speedKmh)) return 0.0f;
    return Mathf::Clamp01(std::fabs(speedKmh) / topSpeedKmh);
}
}  // namespace

float EngineHum::PitchAt(float speedKmh, float topSpeedKmh) const {
    return Mathf::Lerp(idlePitch, topPitch, SpeedShare(speedKmh, topSpeedKmh));
}

float EngineHum::VolumeAt(float speedKmh, float topSpeedKmh, float throttle) const {
    const float load = std::max(SpeedShare(speedKmh, topSpeedKmh), Mathf::Clamp01(std::fabs(throttle)));
    return Mathf::Lerp(idleVolume, fullVolume, load);
}

bool EngineHum::Driven() const {
    GameManager* game = GameManager::Instance();
    const VehicleController* drive = vehicle.get();
    return !game || (drive && game->ActivePlayer.get() == drive->gameObject());
}

void EngineHum::Awake() {
    if (!vehicle) vehicle = GetComponent<VehicleController>();
    if (!hum) hum = GetComponent<AudioSource>();
}

void EngineHum::Update() {
    VehicleController* drive = vehicle.get();
    AudioSource* source = hum.get();
    if (!drive || !source) return;
    if (!Driven()) {
        volume_ = 0;  // and it starts from silence when someone gets in
        source->set_volume(0);
        return;
    }
    const float speed = drive->CurrentSpeed();
    source->set_pitch(PitchAt(speed, drive->topSpeed));
    // Smoothed: a key's throttle jumps from 0 to 1, an engine does not.
    const float target = VolumeAt(speed, drive->topSpeed, drive->throttle());
    volume_ += (target - volume_) * std::min(1.0f, volumeResponse * Time::deltaTime());
    source->set_volume(volume_);
}

}  // namespace fh
