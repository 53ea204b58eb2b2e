#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace fh {

class Collider;

// A counting volume on the animals' walk of a loading or unloading scene: each
// is used up by the first animal that reaches it; a marked one ends its scene.
class Coindestroy : public Behaviour {
public:
    int CurrentLap = 1;  // 3 ends the loading scene
    int CurrentCP = 0;   // 3 ends the unloading scene
    std::vector<Ref<GameObject>> ckharray;
    Prefab coins;  // the effect copied when an animal passes
    Ref<AudioSource> audioss;

    void OnTriggerEnter(Collider& other) override;

private:
    void EndLoadingScene();
    void EndUnloadingScene();

    // Several animals can reach the volume in one physics step, before it is gone.
    bool usedUp_ = false;
};

}  // namespace fh
