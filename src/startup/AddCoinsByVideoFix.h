#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Pays the rewarded-video prize: each time its object is shown, 1000 coins go to
// the current scene's wallet. The reward continuation shows the object.
class AddCoinsByVideoFix : public Behaviour {
public:
    static constexpr int kReward = 1000;

    AddCoinsByVideoFix();

    void OnEnable() override;
};

}  // namespace fh
