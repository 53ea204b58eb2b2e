#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class Text;

// Announces a rewarded interstitial with a five-second countdown, with a way out.
class RewardedInterPanel : public Behaviour {
public:
    RewardedInterPanel();

    Ref<Text> msg;
    Ref<Text> RewardMsg;
    int i = 5;
    std::function<void()> Reward;
    bool NothankAd = true;

    void OnEnable() override;
    void Nothanks();

private:
    Sequence StartTimer();
};

}  // namespace fh
