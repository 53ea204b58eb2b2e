#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

class AppOpenAd;

// The app-open slot. With OnFocus it shows its ad on every return to the foreground
// and loads the next one after each show.
class AppOpen : public Behaviour {
public:
    std::shared_ptr<AppOpenAd> AdView;
    std::vector<std::string> AdUnitID;
    int AdCount = 0;
    bool Consent = true;
    bool AdLoading = false;
    bool Active = true;
    bool OnFocus = false;

    bool IsAdAvailable() const { return AdView != nullptr; }

    void Start() override;
    void OnDestroy() override;

    void OnAppStateChanged(AppState state);
    void LoadAd();
    void ShowAd();

private:
    void LoadCallback(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error);

    AdEvent<AppState>::Token subscription_ = 0;
    std::shared_ptr<AppOpenAd> showing_;
};

}  // namespace fh
