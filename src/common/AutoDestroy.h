#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Destroys its own object DestroyTime seconds after it starts, once: an effect
// copy goes at its time whether it was hidden meanwhile or not.
class AutoDestroy : public Behaviour {
public:
    AutoDestroy();

    float DestroyTime = 0;  // seconds of scaled time

    void Start() override;
    void DestroyParticles();
};

}  // namespace fh
