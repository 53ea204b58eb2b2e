/*
 * Loads one rewarded ad at a time, trying further ids on failure, and carries the caller's
 * continuation from ShowAd to Update. ShowAd stores it in RewardHandle, RewardedCompleted raises
 * isRewarded, and the next Update lowers the flag and runs the handle. AdClosed begins the next
 * load without touching flag or handle, so a reward earned before closing is still paid out
 * afterwards.
 */
#include "ads/Rewarded.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/RewardedAd.h"

namespace fh {

// The previous ad object is let go rather than destroyed; its failure handler must
// not walk the list of the new one.
void Rewarded::Drop() {
    if (!AdView) return;
    AdView->onFailedToLoad.Clear();
    AdView.reset();
}

void Rewarded::LoadAd() {
    Consent = AdsManagerWrapper::StoredConsent();
    AdLoading = true;
    Drop();
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network || !AdsManagerWrapper::ValidIndex(AdUnitID, AdCount, gameObject()->name())) {
        AdLoading = false;
        return;
    }
    AdsManagerWrapper::Log("Rewarded Loading with ID Number" + std::to_string(AdCount));
    AdView = RewardedAd::Create(*network, AdUnitID[AdCount]);
    Ref<Rewarded> self(this);
    AdView->onClosed.Add([self] { if (self) self->AdClosed(); });
    AdView->onFailedToLoad.Add([self](const AdError& e) { if (self) self->AdFailedtoLoad(e); });
    AdView->onLoaded.Add([self] { if (self) self->AdLoaded(); });
    AdView->LoadAd(AdsManagerWrapper::Request("Rewarded"));
}

// Starts a load when no ad is ready and none is under way, but answers false even then.
bool Rewarded::isAdAvailable() {
    if (AdView && AdView->IsLoaded()) return true;
    if (!AdLoading) LoadAd();
    return false;
}

void Rewarded::ShowAd(std::function<void()> _Reward) {
    // Lowered first, so a mark from an earlier show cannot run the new continuation.
    isRewarded = false;
    AdsManagerWrapper::Log("Rewarded Show Called");
    // With no ad ready, _Reward is dropped without being run or stored, and RewardHandle keeps its
    // earlier value.
    if (!isAdAvailable()) return;
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance()) ads->AdShown = true;
    RewardHandle = std::move(_Reward);
    Ref<Rewarded> self(this);
    // Showing the same ad object again would otherwise add a second reward handler to it.
    AdView->onUserEarnedReward.Clear();
    AdView->onUserEarnedReward.Add([self](const AdReward& r) { if (self) self->RewardedCompleted(r); });
    AdView->Show();
}

void Rewarded::AdLoaded() { AdsManagerWrapper::Log("Rewarded Loaded with ID Number" + std::to_string(AdCount)); }

void Rewarded::AdFailedtoLoad(const AdError&) {
    if (AdsManagerWrapper::NextAdUnit(AdCount, AdUnitID.size())) {
        LoadAd();
        return;
    }
    AdsManagerWrapper::Log("Rewarded Failed to Load");
    AdLoading = false;
}

void Rewarded::AdClosed() {
    AdCount = 0;
    AdLoading = false;
    LoadAd();
}

void Rewarded::RewardedCompleted(const AdReward&) { isRewarded = true; }

void Rewarded::Update() {
    if (!isRewarded) return;
    // Lowered before the call, so a mark raised while the continuation runs survives until the
    // next frame.
    isRewarded = false;
    if (RewardHandle) RewardHandle();
}

void Rewarded::OnDestroy() {
    if (AdView) AdView->Destroy();
    AdView.reset();
}

}  // namespace fh
