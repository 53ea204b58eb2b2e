#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ads/FullScreenAd.h"

namespace fh {

// An app-open ad: loaded for an orientation through a callback that receives the ad or
// an error, then shown full screen.
class AppOpenAd final : public FullScreenAd {
public:
    // Exactly one of the two is set.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

    static void Load(AdNetwork& network, std::string adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);

    ScreenOrientation orientation() const { return orientation_; }
    void Show();

private:
    AppOpenAd(AdNetwork& network, std::string adUnitId, ScreenOrientation orientation);

    ScreenOrientation orientation_;
};

}  // namespace fh
