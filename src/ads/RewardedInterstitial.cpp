/*
 * Keeps one rewarded ad ready and passes its reward on to the caller of ShowAd. LoadAd tries the
 * ad unit at AdCount, and a failed load goes through adLoadCallback to the next unit until one
 * loads or none is left. ShowAd hands the loaded ad over and starts the next load from the first
 * unit. The reward callback only raises isRewarded; Update runs the handler later.
 */
#include "ads/RewardedInterstitial.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/RewardedInterstitialAd.h"

namespace fh {

void RewardedInterstitial::LoadAd() {
    AdView.reset();
    AdLoading = true;
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network || !AdsManagerWrapper::ValidIndex(AdUnitID, AdCount, gameObject()->name())) {
        AdLoading = false;
        return;
    }
    AdRequest request = AdsManagerWrapper::Request("RewardInterStitial");
    AdsManagerWrapper::Log("RewardInterStitial Loading ID Number" + std::to_string(AdCount));
    // The load can finish after this object is gone, so the callback holds a Ref and tests it
    // before use.
    Ref<RewardedInterstitial> self(this);
    RewardedInterstitialAd::Load(*network, AdUnitID[AdCount], request,
                                 [self](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
                                     if (self) self->adLoadCallback(std::move(ad), std::move(error));
                                 });
}

void RewardedInterstitial::adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
    if (!error && ad) {
        // AdLoading stays true after a success; IsAdAvailable and ShowAd test AdView first, so it
        // starts no second load.
        AdView = std::move(ad);
        return;
    }
    if (AdsManagerWrapper::NextAdUnit(AdCount, AdUnitID.size())) {
        LoadAd();
        return;
    }
    AdsManagerWrapper::Log("RewardInterStitial Failed to Load");
    AdLoading = false;
}

bool RewardedInterstitial::IsAdAvailable() {
    if (AdView) return true;
    if (!AdLoading) LoadAd();
    return false;
}

void RewardedInterstitial::ShowAd(std::function<void()> _Reward) {
    if (!AdView) {
        if (!AdLoading) LoadAd();
        return;
    }
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance()) ads->AdShown = true;
    RewardHandle = std::move(_Reward);
    AdsManagerWrapper::Log("RewardInterStitial Showed");
    AdLoading = false;
    Ref<RewardedInterstitial> self(this);
    // The shown ad stays alive on screen through the network; the slot moves on.
    std::shared_ptr<RewardedInterstitialAd> shown = std::move(AdView);
    shown->Show([self](const AdReward& r) { if (self) self->RewardedCompleted(r); });
    showing_ = std::move(shown);
    AdCount = 0;
    LoadAd();
}

void RewardedInterstitial::RewardedCompleted(const AdReward&) { isRewarded = true; }

void RewardedInterstitial::Update() {
    if (!isRewarded) return;
    // Cleared before the call, so a reward reported while the handler runs is kept for the next
    // Update.
    isRewarded = false;
    if (RewardHandle) RewardHandle();
}

void RewardedInterstitial::OnDestroy() {
    if (showing_) showing_->Destroy();
    if (AdView) AdView->Destroy();
    AdView.reset();
    showing_.reset();
}

}  // namespace fh
