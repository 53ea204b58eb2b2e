#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace fh {

// A chain of checkpoints shown one at a time; each call moves the shown one a
// step on. The first quest stops the chain at checkpoint 2, and checkpoint 6
// ends it for good.
class Checkpointmanager : public Behaviour {
public:
    // Published before the rest of its scene wakes, so the pick-ups find it.
    static constexpr int kExecutionOrder = kPublisherOrder;

    // The chain of the live level; the last created wins.
    static Checkpointmanager* Instance();

    int CurrentLap = 1;  // kept with the scene data; nothing reads it
    int CurrentCP = 0;   // the step reached
    std::vector<Ref<GameObject>> ckharray;  // the checkpoints, 0 to 9

    void Awake() override;
    // One checkpoint taken: the next one is shown and the taken one hidden.
    void cgkpoitckh();

private:
    void MoveOn();
};

}  // namespace fh
