#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// A second after each showing, turns on the box collider of its own object or of
// the nearest parent that has one (the web's catch becomes solid once it hangs).
class AnimationEventReciever : public Behaviour {
public:
    AnimationEventReciever();

    void OnEnable() override;
    void OnDisable() override;
    void EnableCollider();
};

}  // namespace fh
