#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class VirtualCamera;

// Sits on the real camera's object and places it, each frame after the game's
// steps, at the live virtual camera: the enabled one of highest priority (the
// most recently enabled wins a tie). When the live camera changes, the rig
// blends from where it was to the new one over the default blend time.
class CameraRig : public Component {
public:
    float defaultBlendTime() const { return defaultBlend_; }
    // Seconds; 0 cuts. Negative or non-numbers are refused with an error line.
    void set_defaultBlendTime(float seconds);
    // Blends count unscaled time, so a paused game still finishes its cut.
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void set_ignoreTimeScale(bool on) { ignoreTimeScale_ = on; }

    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // 0 at the start of a blend, 1 at its end (1 when not blending).
    float blendFraction() const;

    void LateUpdate() override;

private:
    void StartBlend();

    float defaultBlend_ = 2.0f;
    bool ignoreTimeScale_ = false;
    Ref<VirtualCamera> live_;
    bool placed_ = false;  // a camera has placed the rig: a change blends from there
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    Vector3 fromPosition_;
    Quaternion fromRotation_;
};

}  // namespace fh
