#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/AdSize.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

// A banner slot at a fixed place on screen. Once a load fills it, it shows itself
// there until hidden or destroyed. Events come on the main thread, next frame at the
// earliest; none come after Destroy or once the last handle is dropped.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position);

    AdEvent<> onLoaded;
    AdEvent<const AdError&> onFailedToLoad;
    AdEvent<> onAdClicked;  // the player clicked it on screen (AdNetwork::ClickBanner)

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    std::uint64_t id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    // On screen: loaded, not hidden, not destroyed.
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

private:
    BannerView(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position);
    void Finish(std::uint64_t generation, const AdOutcome& outcome);

    AdNetwork::Link link_;
    std::uint64_t id_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t generation_ = 0;  // a newer load makes the older one's answer stale
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

}  // namespace fh
