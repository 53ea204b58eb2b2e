#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Keeps the screen on for the rest of the run: a driving game is watched, not touched, for long stretches.
class NeverSleepInvoker : public Behaviour {
public:
    NeverSleepInvoker();

    void Start() override;
};

}  // namespace fh
