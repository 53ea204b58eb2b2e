#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Destroys its own object Time seconds after it starts, once (a copy made on a
// pick-up).
class DestroyAfterSomeTime : public Behaviour {
public:
    DestroyAfterSomeTime();

    float Time = 0;  // seconds of scaled time

    void Start() override;
    void DestroyFun();
};

}  // namespace fh
