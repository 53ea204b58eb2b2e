#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// The walking character's footsteps, played through the sound interface when
// the walk's events call them; one second after it starts it sets the game
// controller's isplayerbool.
class FootStepsSounds : public Behaviour {
public:
    FootStepsSounds();

    void RightFootSound();
    void LeftFootSound();
    void Isboolinvoke();

    void Start() override;
};

}  // namespace fh
