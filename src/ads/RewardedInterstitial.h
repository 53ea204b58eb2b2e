#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

class RewardedInterstitialAd;

// The rewarded-interstitial slot: holds one loaded ad; a show starts the next load at once.
class RewardedInterstitial : public Behaviour {
public:
    std::shared_ptr<RewardedInterstitialAd> AdView;
    std::vector<std::string> AdUnitID;
    int AdCount = 0;
    bool Consent = true;
    bool AdLoading = false;
    bool isRewarded = false;
    std::function<void()> RewardHandle;
    bool Active = true;

    void LoadAd();
    bool IsAdAvailable();
    void ShowAd(std::function<void()> _Reward);

    void adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error);
    void RewardedCompleted(const AdReward& reward);

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RewardedInterstitialAd> showing_;  // the one on screen, kept until the next show
};

}  // namespace fh
