#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

class RewardedAd;

// The rewarded-video slot. The network's earned-reward event only marks the reward;
// the continuation runs from this slot's own frame step, on the main thread.
class Rewarded : public Behaviour {
public:
    std::shared_ptr<RewardedAd> AdView;
    std::vector<std::string> AdUnitID;
    int AdCount = 0;
    bool Consent = true;
    bool AdLoading = false;
    bool isRewarded = false;
    std::function<void()> RewardHandle;
    bool Active = true;

    void LoadAd();
    bool isAdAvailable();
    void ShowAd(std::function<void()> _Reward);

    void AdLoaded();
    void AdFailedtoLoad(const AdError& error);
    void AdClosed();
    void RewardedCompleted(const AdReward& reward);

    void Update() override;
    void OnDestroy() override;

private:
    void Drop();
};

}  // namespace fh
