#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

// Keeps a timer display out of the way of the jobs board: hidden while this
// component's object is shown, back when it is hidden. Acts only with Fix set.
class JobScreenTimerFix : public Behaviour {
public:
    bool Fix = false;
    Ref<GameObject> Timer;  // the timer display

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fh
