#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class Animator;
class Text;

// An animal-crossing barrier: the first time the player drives in, the vehicle
// is held where it stands, the arm lowers, animals cross and a count from 10 to
// 1 runs on screen (2 s a number); then the arm rises, the player drives on and
// the barrier's object is gone for the rest of the level.
class Barrierstop : public Behaviour {
public:
    static constexpr double kSecondsPerNumber = 2.0;

    Ref<Text> isnumber;                     // the countdown number
    Ref<GameObject> continuebuttonAA;       // shown while the player is held
    Ref<GameObject> animalcrossing;         // the crossing animals, shown while held
    Ref<GameObject> animalcrossingobject;   // the idle crossing scenery, hidden while held
    Ref<Animator> barrier;                  // the arm: bool parameters "up" and "down"
    bool Once = false;                      // set once it has stopped the player

    // The arm starts up.
    void Start() override;
    // Stop and countdown, the first time the player enters.
    void OnTriggerEnter(Collider& other) override;
    // Hides the held player's button. Hidden before its count has run out, the
    // barrier lets the player go at once: the dropped count would have held the
    // vehicle and its controls for ever.
    void OnDisable() override;

    // The countdown, then the release.
    Sequence numbers();

private:
    void SetArm(bool down);
    void ShowCrossing(bool crossing);
    void Release();

    bool holding_ = false;
};

}  // namespace fh
