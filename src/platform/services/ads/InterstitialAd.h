#pragma once
#include <memory>
#include <string>

#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/FullScreenAd.h"

namespace fh {

// A full-screen ad object for one ad unit: load, ask whether loaded, show, destroy.
class InterstitialAd final : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> Create(AdNetwork& network, std::string adUnitId);

    AdEvent<> onLoaded;
    AdEvent<const AdError&> onFailedToLoad;
    AdEvent<> onClosed;

    void LoadAd(const AdRequest& request);
    void Show();

private:
    using FullScreenAd::FullScreenAd;
    void DropHandlers() override { onLoaded.Clear(); onFailedToLoad.Clear(); onClosed.Clear(); }
};

}  // namespace fh
