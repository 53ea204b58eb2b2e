#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

class Collider;

// A fail volume of the level: the player driving in shows the game-over panel,
// and half a second later the level starts over. It fires once.
class Gameovertrigger : public Behaviour {
public:
    Gameovertrigger();

    bool Once = false;
    Ref<GameObject> gameoverpannel;

    void OnTriggerEnter(Collider& other) override;
    // Reloads the level scene.
    void isove();
};

}  // namespace fh
