#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ads/FullScreenAd.h"

namespace fh {

// A rewarded interstitial: loaded through a callback that receives the ad or an error,
// shown with a callback for the reward.
class RewardedInterstitialAd final : public FullScreenAd {
public:
    // Exactly one of the two is set.
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;

    static void Load(AdNetwork& network, std::string adUnitId, const AdRequest& request, LoadCallback callback);

    void Show(std::function<void(const AdReward&)> onUserEarnedReward);

private:
    using FullScreenAd::FullScreenAd;
};

}  // namespace fh
