#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/AdSize.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

class BannerView;
class GameObject;

// One banner slot: requested once per show and left up until hidden.
class BannerAd : public Behaviour {
public:
    std::shared_ptr<BannerView> AdView;
    std::vector<std::string> AdUnitID;
    int AdCount = 0;
    bool Consent = true;
    bool AdLoading = false;  // a banner is loading or shown
    AdSize BannerSize = AdSize::SmartBanner();
    int BannerPos = 0;
    bool AdHideCalled = false;
    // A see-through button kept over the shown banner: the player's click goes through
    // the UI (so recordings and autoplay can repeat it) to the network's own click.
    Ref<GameObject> ClickArea;

    BannerAd();
    void ShowAd(int adPosition, AdSize _adSize);
    void HideAd();
    void LoadAd();

    void AdLoaded();
    void AdFailedtoLoad(const AdError& error);
    void ClickBanner();
    void AdClicked();

    void Update() override;
    void OnDestroy() override;

private:
    void DestroyView();
};

}  // namespace fh
