/*
 * Connects the shared full-screen load and show steps to this format's events. A load ends in the
 * loaded or failed event; a show can raise the reward event and the closed event, each through its
 * own callback.
 */
#include "platform/services/ads/RewardedAd.h"

namespace fh {

std::shared_ptr<RewardedAd> RewardedAd::Create(AdNetwork& network, std::string adUnitId) {
    AdNetwork::TraceCall("rewarded {} created", AdNetwork::Quoted(adUnitId));
    return std::shared_ptr<RewardedAd>(new RewardedAd(network, AdFormat::Rewarded, std::move(adUnitId)));
}

void RewardedAd::LoadAd(const AdRequest& request) {
    StartLoad(request, false, [this](const std::optional<AdError>& failure) {
        if (failure) onFailedToLoad.Invoke(*failure);
        else onLoaded.Invoke();
    });
}

void RewardedAd::Show() {
    Present([this](const AdReward& reward) { onUserEarnedReward.Invoke(reward); }, [this] { onClosed.Invoke(); });
}

}  // namespace fh
