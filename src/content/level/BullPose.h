#pragma once
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {
class Animator;
class Transform;
}  // namespace fh

namespace fh::content::level {

// Poses the low-poly bull from its animator: in "Move" the legs swing, diagonal
// pairs together, as fast as the float "Speed" says (0 stands); "Action" (the
// charge) drops the head and leans in; "Death" lays the bull on its side. The
// action clip's last event calls ActionDone, which takes the bull back to "Move".
class BullPose : public Behaviour {
public:
    BullPose();

    static constexpr float kPoseDistance = 150.0f;  // farther from the main camera it keeps its pose
    static constexpr float kStridesPerSpeed = 1.2f; // leg cycles a second per unit of "Speed"

    Ref<Animator> animator;
    Ref<Transform> model;                 // the parts' parent, at the feet
    Ref<Transform> head;
    std::array<Ref<Transform>, 4> legs;   // front left, front right, back left, back right

    void ActionDone();
    void LateUpdate() override;

private:
    float phase_ = 0;  // of the leg cycle, 0..1
};

}  // namespace fh::content::level
