#include "platform/animation/CameraRig.h"

#include <cmath>
#include <string>

#include "platform/animation/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fh {

void CameraRig::set_defaultBlendTime(float seconds) {
    if (!(seconds >= 0.0f && std::isfinite(seconds))) {
        Debug::LogError("CameraRig \"" + name() + "\": blend time " + std::to_string(seconds) + " refused");
        return;
    }
    defaultBlend_ = seconds;
}

float CameraRig::blendFraction() const {
    if (!blending_ || blendDuration_ <= 0) return 1.0f;
    return Mathf::Clamp01(blendElapsed_ / blendDuration_);
}

void CameraRig::StartBlend() {
    // Blend from where the camera is now, so a change during a blend stays smooth.
    Transform* t = transform();
    fromPosition_ = t->position();
    fromRotation_ = t->rotation();
    blendElapsed_ = 0;
    blendDuration_ = defaultBlend_;
    blending_ = blendDuration_ > 0;
    if (Trace::Enabled("camera"))
        Trace::Emit("camera", "live \"" + live_->name() + "\" blend " + std::to_string(blendDuration_) + " s");
}

void CameraRig::LateUpdate() {
    Transform* t = transform();
    if (!t) return;
    VirtualCamera* chosen = VirtualCamera::Live();
    if (!chosen) {
        live_.reset();
        blending_ = false;
        placed_ = false;
        return;
    }
    if (chosen != live_.get()) {
        // The live camera being destroyed is a change like any other; only the
        // very first camera has nothing to blend from and cuts.
        live_.reset(chosen);
        StartBlend();
        if (!placed_) blending_ = false;
    }
    placed_ = true;
    Vector3 pos = chosen->DesiredPosition();
    Quaternion rot = chosen->DesiredRotation();
    if (blending_) {
        blendElapsed_ += ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime();
        float f = blendFraction();
        float eased = f * f * (3.0f - 2.0f * f);  // ease in and out
        pos = Vector3::Lerp(fromPosition_, pos, eased);
        rot = Quaternion::Slerp(fromRotation_, rot, eased);
        if (f >= 1.0f) blending_ = false;
    }
    t->SetPositionAndRotation(pos, rot);
}

}  // namespace fh
