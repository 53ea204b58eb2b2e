#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace fh {

// Sits on a control set and shows its on-screen kit (sticks, pedals, buttons) only
// while the game controller's ActivePlayer is one of `players`: after switching
// from a truck to the big truck both trucks' sets may still be shown, but only
// the big truck's kit is, so one finger never lands on two kits.
class OnScreenKit : public Behaviour {
public:
    Ref<GameObject> kit;
    std::vector<Ref<GameObject>> players;

    // Every frame: who is driven changes without the set being shown again.
    void Update() override;
    void OnDisable() override;

private:
    bool ForActivePlayer() const;
};

}  // namespace fh
