#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace fh {

class Collider;

// A checkpoint pick-up: the player driving through it takes the checkpoint (the
// chain moves on), leaves a copy of its coins and a sound behind, and it goes.
class Test : public Behaviour {
public:
    int CurrentLap = 1;                     // kept with the scene data; nothing reads them
    int CurrentCP = 0;
    std::vector<Ref<GameObject>> ckharray;
    Prefab coins;             // copied on pick-up
    Ref<AudioSource> audioss;  // played on pick-up

    void OnTriggerEnter(Collider& other) override;

private:
    // Two of the player's bodies can come in within one physics step: the first takes it.
    bool taken_ = false;
};

}  // namespace fh
