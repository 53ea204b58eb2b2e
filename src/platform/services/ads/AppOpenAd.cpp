/*
 * Creates an app-open ad, loads it at once and hands it to the caller's callback, or hands over
 * the error instead. Loading and showing rest on the shared full-screen state machine; orientation
 * is stored with the ad.
 */
#include "platform/services/ads/AppOpenAd.h"

namespace fh {

AppOpenAd::AppOpenAd(AdNetwork& network, std::string adUnitId, ScreenOrientation orientation)
    : FullScreenAd(network, AdFormat::AppOpen, std::move(adUnitId)), orientation_(orientation) {}

void AppOpenAd::Load(AdNetwork& network, std::string adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback) {
    std::shared_ptr<AppOpenAd> ad(new AppOpenAd(network, std::move(adUnitId), orientation));
    AdNetwork::TraceCall("app open {} orientation {}", AdNetwork::Quoted(ad->adUnitId()), static_cast<int>(orientation));
    AppOpenAd* raw = ad.get();
    // The closure holds only a raw pointer; keepAlive (true) makes the queued task own the ad
    // after the local pointer goes.
    raw->StartLoad(request, true, [raw, callback = std::move(callback)](const std::optional<AdError>& failure) {
        if (!callback) return;
        if (failure) callback(nullptr, failure);
        else callback(std::static_pointer_cast<AppOpenAd>(raw->shared_from_this()), std::nullopt);
    });
}

void AppOpenAd::Show() { Present(nullptr, nullptr); }

}  // namespace fh
