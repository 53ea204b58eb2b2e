#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class Transform;

// A camera placement the rig can cut or blend to: its own transform, or a point
// that follows a target with an offset, optionally aiming at another target.
// The enabled one with the highest priority is live.
class VirtualCamera : public Component {
public:
    // Enabled virtual cameras of active objects, in the order they were enabled.
    static std::vector<VirtualCamera*> Enabled();
    // The live one: the enabled camera of highest priority, the most recently
    // enabled winning a tie; null if none. Allocates nothing (called every frame).
    static VirtualCamera* Live();

    int priority() const { return priority_; }
    void set_priority(int p) { priority_ = p; }
    Transform* follow() const { return follow_.get(); }
    void set_follow(Transform* t) { follow_.reset(t); }
    Transform* lookAt() const { return lookAt_.get(); }
    void set_lookAt(Transform* t) { lookAt_.reset(t); }
    // Offset from the followed target, in the target's space.
    Vector3 followOffset() const { return followOffset_; }
    void set_followOffset(Vector3 o) { followOffset_ = o; }
    float fieldOfView() const { return fieldOfView_; }
    void set_fieldOfView(float degrees);

    // Where this camera wants the real camera to be now.
    Vector3 DesiredPosition() const;
    Quaternion DesiredRotation() const;
    // Increases every time a camera is enabled; the newest wins a priority tie.
    uint64_t enableOrder() const { return enableOrder_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vector3 followOffset_{0, 2, -6};
    float fieldOfView_ = 60.0f;
    uint64_t enableOrder_ = 0;
};

}  // namespace fh
