/*
 * Creates a new interstitial view for each attempt and routes its closed, failed and loaded events
 * back into the slot. A failure repeats LoadAd while NextAdUnit offers another id; closing frees
 * the view and loads again from id 0. AdLoading stays true through a successful load and the show,
 * and drops on closing or when an attempt is given up.
 */
#include "ads/Interstitial.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/InterstitialAd.h"

namespace fh {

void Interstitial::LoadAd() {
    Consent = AdsManagerWrapper::StoredConsent();
    AdLoading = true;
    // The old view goes before the checks below, so an attempt that they stop leaves the slot
    // empty.
    if (AdView) {
        AdView->Destroy();
        AdView.reset();
    }
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network || !AdsManagerWrapper::ValidIndex(AdUnitID, AdCount, gameObject()->name())) {
        AdLoading = false;
        return;
    }
    AdsManagerWrapper::Log("Inter Loading with ID Number" + std::to_string(AdCount));
    AdView = InterstitialAd::Create(*network, AdUnitID[AdCount]);
    Ref<Interstitial> self(this);
    AdView->onClosed.Add([self] { if (self) self->AdClosed(); });
    AdView->onFailedToLoad.Add([self](const AdError& e) { if (self) self->AdFailedtoLoad(e); });
    AdView->onLoaded.Add([self] { if (self) self->AdLoaded(); });
    AdView->LoadAd(AdsManagerWrapper::Request("Inter"));
}

// Asking can also start a load: with no ad ready and no request running it calls LoadAd, yet still
// answers false, so the caller has to ask again later.
bool Interstitial::isAdAvailable() {
    if (AdView && AdView->IsLoaded()) return true;
    if (!AdLoading) LoadAd();
    return false;
}

void Interstitial::ShowAd() {
    AdsManagerWrapper::Log("Inter Show Called");
    if (!isAdAvailable()) return;
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance()) ads->AdShown = true;
    // AdView cannot be null here, because isAdAvailable answers true only for a loaded view.
    AdView->Show();
}

void Interstitial::AdLoaded() { AdsManagerWrapper::Log("Inter Loaded with ID Number" + std::to_string(AdCount)); }

void Interstitial::AdFailedtoLoad(const AdError&) {
    if (AdsManagerWrapper::NextAdUnit(AdCount, AdUnitID.size())) {
        LoadAd();
        return;
    }
    AdsManagerWrapper::Log("Inter Failed to Load");
    AdLoading = false;
}

void Interstitial::AdClosed() {
    AdLoading = false;
    if (AdView) {
        AdView->Destroy();
        AdView.reset();
    }
    AdCount = 0;
    LoadAd();
}

void Interstitial::OnDestroy() {
    if (AdView) AdView->Destroy();
    AdView.reset();
}

}  // namespace fh
