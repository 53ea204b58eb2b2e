#pragma once
#include <memory>
#include <string>

#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/FullScreenAd.h"

namespace fh {

// A rewarded full-screen ad object: an interstitial that grants its reward once it has
// played to the end.
class RewardedAd final : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> Create(AdNetwork& network, std::string adUnitId);

    AdEvent<> onLoaded;
    AdEvent<const AdError&> onFailedToLoad;
    AdEvent<> onClosed;
    AdEvent<const AdReward&> onUserEarnedReward;

    void LoadAd(const AdRequest& request);
    void Show();

private:
    using FullScreenAd::FullScreenAd;
    void DropHandlers() override { onLoaded.Clear(); onFailedToLoad.Clear(); onClosed.Clear(); onUserEarnedReward.Clear(); }
};

}  // namespace fh
