/*
 * Holds one app-open ad at a time and tries a list of ad unit ids until one loads. A failed load
 * goes back through LoadAd while NextAdUnit offers another id, and a success leaves the ad in
 * AdView. ShowAd presents the held ad and, with OnFocus set, moves it to showing_ and starts the
 * next load from id 0. AdLoading stays true from the request until the ad is shown or the attempt
 * is given up.
 */
#include "ads/AppOpen.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/AppOpenAd.h"

namespace fh {

void AppOpen::Start() {
    if (!OnFocus) return;
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network) return;
    Ref<AppOpen> self(this);
    // The handler tests its Ref first, so a state change that comes after this object is gone does
    // nothing.
    subscription_ = network->appState().onStateChanged.Add([self](AppState s) { if (self) self->OnAppStateChanged(s); });
}

void AppOpen::OnDestroy() {
    // subscription_ is still 0 when Start returned early, and then there is nothing to remove.
    if (AdNetwork* network = AdsManagerWrapper::Network(); network && subscription_)
        network->appState().onStateChanged.Remove(subscription_);
    if (showing_) showing_->Destroy();
    if (AdView) AdView->Destroy();
}

void AppOpen::OnAppStateChanged(AppState state) {
    Debug::Log("App State is " + std::string(AppStateName(state)));
    if (state == AppState::Foreground) ShowAd();
}

void AppOpen::LoadAd() {
    AdView.reset();
    AdLoading = true;
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network || !AdsManagerWrapper::ValidIndex(AdUnitID, AdCount, gameObject()->name())) {
        AdLoading = false;
        return;
    }
    AdRequest request = AdsManagerWrapper::Request("Open Ad");
    AdsManagerWrapper::Log("Open Ad Loading ID Number" + std::to_string(AdCount));
    Ref<AppOpen> self(this);
    AppOpenAd::Load(*network, AdUnitID[AdCount], ScreenOrientation::LandscapeLeft, request,
                    [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                        if (self) self->LoadCallback(std::move(ad), std::move(error));
                    });
}

void AppOpen::LoadCallback(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    if (!error && ad) {
        AdsManagerWrapper::Log("Open Ad Loaded ID Number" + std::to_string(AdCount));
        AdView = std::move(ad);
        return;
    }
    if (AdsManagerWrapper::NextAdUnit(AdCount, AdUnitID.size())) {
        LoadAd();
        return;
    }
    AdsManagerWrapper::Log("App Open Failed to Load");
    AdLoading = false;
}

void AppOpen::ShowAd() {
    if (AdView) {
        AdsManagerWrapper* ads = AdsManagerWrapper::Instance();
        if (AdLoading && ads) ads->FlashAdsBg();
        AdsManagerWrapper::Log("Open Ad Showed");
        AdLoading = false;
        // A held ad shows once; without OnFocus the slot keeps it and loads no other.
        if (AdView->IsLoaded()) AdView->Show();
        // showing_ keeps the ad on screen owned; left in AdView, it would be released by the reset
        // at the top of LoadAd.
        if (OnFocus) showing_ = std::move(AdView);
    }
    // A load already under way is left to finish rather than doubled.
    if (AdLoading || !OnFocus) return;
    AdCount = 0;
    LoadAd();
}

}  // namespace fh
