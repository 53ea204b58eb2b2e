/*
 * Creates and loads a rewarded interstitial in one call, then passes the ad or the error to the
 * callback. Showing it takes a reward callback instead of raising events.
 */
#include "platform/services/ads/RewardedInterstitialAd.h"

namespace fh {

void RewardedInterstitialAd::Load(AdNetwork& network, std::string adUnitId, const AdRequest& request, LoadCallback callback) {
    std::shared_ptr<RewardedInterstitialAd> ad(
        new RewardedInterstitialAd(network, AdFormat::RewardedInterstitial, std::move(adUnitId)));
    // The caller holds nothing until the callback: the network keeps the ad alive.
    RewardedInterstitialAd* raw = ad.get();
    raw->StartLoad(request, true, [raw, callback = std::move(callback)](const std::optional<AdError>& failure) {
        if (!callback) return;
        if (failure) callback(nullptr, failure);
        else callback(std::static_pointer_cast<RewardedInterstitialAd>(raw->shared_from_this()), std::nullopt);
    });
}

void RewardedInterstitialAd::Show(std::function<void(const AdReward&)> onUserEarnedReward) {
    // No closed callback is given, yet the base class still marks the ad closed when the screen
    // ends.
    Present(std::move(onUserEarnedReward), nullptr);
}

}  // namespace fh
