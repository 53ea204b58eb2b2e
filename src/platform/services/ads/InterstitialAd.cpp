#include "platform/services/ads/InterstitialAd.h"

namespace fh {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(AdNetwork& network, std::string adUnitId) {
    AdNetwork::TraceCall("interstitial {} created", AdNetwork::Quoted(adUnitId));
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(network, AdFormat::Interstitial, std::move(adUnitId)));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    // `this` is alive whenever the answer is delivered: the network checks first.
    StartLoad(request, false, [this](const std::optional<AdError>& failure) {
        if (failure) onFailedToLoad.Invoke(*failure);
        else onLoaded.Invoke();
    });
}

void InterstitialAd::Show() {
    Present(nullptr, [this] { onClosed.Invoke(); });
}

}  // namespace fh
