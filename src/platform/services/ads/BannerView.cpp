/*
 * Runs one banner slot from creation through load, show, hide and destroy. LoadAd asks the network
 * for an outcome and schedules Finish after its latency; Finish updates the loaded flag and then
 * raises the matching event. Whether the banner is on screen follows from three flags that these
 * methods set separately.
 */
#include "platform/services/ads/BannerView.h"

namespace fh {

std::shared_ptr<BannerView> BannerView::Create(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(network, std::move(adUnitId), size, position));
    network.AddBanner(banner);
    AdNetwork::TraceCall("banner {} created: {} at position {}", AdNetwork::Quoted(banner->adUnitId_), size.ToString(),
                         static_cast<int>(position));
    return banner;
}

BannerView::BannerView(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
    : link_(network.link()), id_(network.NextId()), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
    AdNetwork* network = link_.get();
    if (!network || destroyed_) {
        AdNetwork::TraceCall("banner {} load ignored: {}", AdNetwork::Quoted(adUnitId_), destroyed_ ? "destroyed" : "no network");
        return;
    }
    // Two loads before any answer get generations 1 and 2; when the first answer arrives, 1 no
    // longer equals 2 and Finish drops it.
    const std::uint64_t generation = ++generation_;
    AdOutcome outcome = network->BeginRequest(AdFormat::Banner, adUnitId_, request);
    // The network must not keep a banner alive that its owner let go.
    network->After(network->LatencyOf(outcome), [weak = weak_from_this(), generation, outcome] {
        if (auto self = weak.lock()) self->Finish(generation, outcome);
    });
}

void BannerView::Finish(std::uint64_t generation, const AdOutcome& outcome) {
    if (destroyed_ || generation != generation_) return;
    if (auto failure = outcome.failure()) {
        // A failed reload also takes down an ad that loaded earlier, since visible() needs this
        // flag.
        loaded_ = false;
        AdNetwork::TraceCall("banner {} failed to load: {}", AdNetwork::Quoted(adUnitId_), failure->message);
        onFailedToLoad.Invoke(*failure);
        return;
    }
    loaded_ = true;
    AdNetwork::TraceCall("banner {} loaded", AdNetwork::Quoted(adUnitId_));
    onLoaded.Invoke();
}

void BannerView::Show() {
    AdNetwork::TraceCall("banner {} show", AdNetwork::Quoted(adUnitId_));
    // Only the hidden flag changes: a banner not loaded yet appears when its load succeeds.
    hidden_ = false;
}

void BannerView::Hide() {
    AdNetwork::TraceCall("banner {} hide", AdNetwork::Quoted(adUnitId_));
    hidden_ = true;
}

void BannerView::Destroy() {
    AdNetwork::TraceCall("banner {} destroy", AdNetwork::Quoted(adUnitId_));
    // Set before the handlers are cleared; from here Finish returns early and LoadAd refuses, for
    // good.
    destroyed_ = true;
    // Nothing more is said, not even to handlers still queued behind the one destroying it,
    // and what the handlers hold (often the banner itself) is let go.
    onLoaded.Clear();
    onFailedToLoad.Clear();
    onAdClicked.Clear();
}

}  // namespace fh
