#include "ads/BannerAd.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/BannerView.h"

namespace fh {

void BannerAd::DestroyView() {
    if (!AdView) return;
    AdView->onLoaded.Clear();
    AdView->onFailedToLoad.Clear();
    AdView->Destroy();
    AdView.reset();
}

void BannerAd::ShowAd(int adPosition, AdSize _adSize) {
    Debug::Log(std::string("AdLoading") + (AdLoading ? "True" : "False"));
    if (AdLoading) return;
    BannerSize = _adSize;
    BannerPos = adPosition;
    AdHideCalled = false;
    AdCount = 0;
    LoadAd();
}

void BannerAd::LoadAd() {
    Consent = AdsManagerWrapper::StoredConsent();
    AdLoading = true;
    DestroyView();
    AdNetwork* network = AdsManagerWrapper::Network();
    const std::string& name = gameObject()->name();
    std::optional<AdPosition> position = AdPositionFromIndex(BannerPos);
    if (!position) Debug::LogError(name + ": banner position " + std::to_string(BannerPos) + " is not 0 to 6");
    if (!network || !position || !AdsManagerWrapper::ValidIndex(AdUnitID, AdCount, name)) {
        AdLoading = false;
        return;
    }
    AdsManagerWrapper::Log(name + " Loading with ID Number" + std::to_string(AdCount));
    AdView = BannerView::Create(*network, AdUnitID[AdCount], BannerSize, *position);
    Ref<BannerAd> self(this);
    AdView->onFailedToLoad.Add([self](const AdError& e) { if (self) self->AdFailedtoLoad(e); });
    AdView->onLoaded.Add([self] { if (self) self->AdLoaded(); });
    AdView->LoadAd(AdsManagerWrapper::Request(name));
}

void BannerAd::AdLoaded() {
    AdsManagerWrapper::Log(gameObject()->name() + " Loaded with ID Number" + std::to_string(AdCount));
    if (!AdHideCalled) return;
    AdLoading = false;
    DestroyView();
}

void BannerAd::AdFailedtoLoad(const AdError&) {
    if (AdCount < static_cast<int>(AdUnitID.size()) - 1) {
        ++AdCount;
        LoadAd();
        return;
    }
    if (AdView) AdView->onFailedToLoad.Clear();
    AdsManagerWrapper::Log(gameObject()->name() + " Failed to Load");
    AdLoading = false;
    AdCount = 0;
}

void BannerAd::HideAd() {
    AdHideCalled = true;
    AdLoading = false;
    DestroyView();
}

void BannerAd::OnDestroy() { DestroyView(); }

}  // namespace fh
