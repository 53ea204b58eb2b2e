#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// A second after each showing, hangs its own object under the active player, so
// it travels with that vehicle (a work light). It stays there when the player
// changes vehicle later.
class PlayerWorking : public Behaviour {
public:
    PlayerWorking();

    Ref<GameObject> playerTransform;  // the active player found

    void OnEnable() override;
    void GetPlayer();
};

}  // namespace fh
