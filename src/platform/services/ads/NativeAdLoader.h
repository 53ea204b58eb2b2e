#pragma once
#include <memory>
#include <string>

#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/NativeAd.h"

namespace fh {

// Requests native ads for one ad unit. The network keeps the loader alive while a load
// runs, so a caller may let go of it right after LoadAd.
class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
public:
    static std::shared_ptr<NativeAdLoader> Create(AdNetwork& network, std::string adUnitId);

    AdEvent<const std::shared_ptr<NativeAd>&> onNativeAdLoaded;
    AdEvent<const AdError&> onFailedToLoad;

    void LoadAd(const AdRequest& request);
    const std::string& adUnitId() const { return adUnitId_; }

private:
    NativeAdLoader(AdNetwork& network, std::string adUnitId);
    void Finish(const AdOutcome& outcome);

    AdNetwork::Link link_;
    std::string adUnitId_;
};

}  // namespace fh
