#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

class InterstitialAd;

// One interstitial slot: keeps the next ad loaded, walking its id list when loads fail,
// and loads again once a shown ad is closed.
class Interstitial : public Behaviour {
public:
    std::shared_ptr<InterstitialAd> AdView;
    std::vector<std::string> AdUnitID;
    int AdCount = 0;
    bool Consent = true;
    bool AdLoading = false;
    bool Active = true;  // the ad service's initialisation loads this slot

    void LoadAd();
    bool isAdAvailable();
    void ShowAd();

    void AdLoaded();
    void AdFailedtoLoad(const AdError& error);
    void AdClosed();

    void OnDestroy() override;
};

}  // namespace fh
