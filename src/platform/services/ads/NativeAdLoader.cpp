/*
 * Requests native ads and raises an event with either a new ad or the error. Each LoadAd schedules
 * its own Finish, so overlapping loads each deliver a result and none replaces another.
 */
#include "platform/services/ads/NativeAdLoader.h"

namespace fh {

std::shared_ptr<NativeAdLoader> NativeAdLoader::Create(AdNetwork& network, std::string adUnitId) {
    AdNetwork::TraceCall("native loader {} created", AdNetwork::Quoted(adUnitId));
    return std::shared_ptr<NativeAdLoader>(new NativeAdLoader(network, std::move(adUnitId)));
}

NativeAdLoader::NativeAdLoader(AdNetwork& network, std::string adUnitId)
    : link_(network.link()), adUnitId_(std::move(adUnitId)) {}

void NativeAdLoader::LoadAd(const AdRequest& request) {
    AdNetwork* network = link_.get();
    if (!network) {
        AdNetwork::TraceCall("native {} load ignored: no network", AdNetwork::Quoted(adUnitId_));
        return;
    }
    AdOutcome outcome = network->BeginRequest(AdFormat::Native, adUnitId_, request);
    // The strong pointer keeps the loader alive until the task has run.
    network->After(network->LatencyOf(outcome), [self = shared_from_this(), outcome] { self->Finish(outcome); });
}

void NativeAdLoader::Finish(const AdOutcome& outcome) {
    if (auto failure = outcome.failure()) {
        AdNetwork::TraceCall("native {} failed to load: {}", AdNetwork::Quoted(adUnitId_), failure->message);
        onFailedToLoad.Invoke(*failure);
        return;
    }
    AdNetwork::TraceCall("native {} loaded", AdNetwork::Quoted(adUnitId_));
    // The loader keeps no copy of the ad; a handler that wants it later must copy the shared
    // pointer.
    onNativeAdLoaded.Invoke(std::make_shared<NativeAd>(adUnitId_, outcome));
}

}  // namespace fh
