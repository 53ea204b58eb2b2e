/*
 * Holds the state machine the full-screen formats share: a load moves the ad to Loading, its
 * answer to Loaded or back to Idle, a show to OnScreen and the closing to Closed. StartLoad,
 * Finish and Present guard these steps, while Destroy ends them from any state. The formats supply
 * only callbacks, which turn answers into their own events.
 */
#include "platform/services/ads/FullScreenAd.h"

namespace fh {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string adUnitId)
    : link_(network.link()), format_(format), adUnitId_(std::move(adUnitId)) {}

void FullScreenAd::Destroy() {
    AdNetwork::TraceCall("{} {} destroy", AdFormatName(format_), AdNetwork::Quoted(adUnitId_));
    if (state_ == State::OnScreen)
        if (AdNetwork* network = link_.get()) network->Dismiss(shownId_);
    state_ = State::Destroyed;
    DropHandlers();
}

void FullScreenAd::StartLoad(const AdRequest& request, bool keepAlive, LoadDone done) {
    AdNetwork* network = link_.get();
    // Idle, Loading, Loaded and Closed all allow a load, so the same object can be filled again
    // after it was shown.
    if (!network || state_ == State::Destroyed || state_ == State::OnScreen) {
        AdNetwork::TraceCall("{} {} load ignored: {}", AdFormatName(format_), AdNetwork::Quoted(adUnitId_),
                             !network ? "no network" : state_ == State::Destroyed ? "destroyed" : "on screen");
        return;
    }
    // Reloading an ad that was loaded but not shown makes it unshowable until the new answer
    // comes.
    state_ = State::Loading;
    const std::uint64_t generation = ++generation_;
    AdOutcome outcome = network->BeginRequest(format_, adUnitId_, request);
    // Without keepAlive this stays null and the weak pointer decides: if the owner has let go, the
    // answer is dropped.
    std::shared_ptr<FullScreenAd> keep = keepAlive ? shared_from_this() : nullptr;
    network->After(network->LatencyOf(outcome), [weak = weak_from_this(), keep, generation, outcome, done = std::move(done)] {
        if (auto self = weak.lock()) self->Finish(generation, outcome, done);
    });
}

void FullScreenAd::Finish(std::uint64_t generation, const AdOutcome& outcome, const LoadDone& done) {
    if (state_ == State::Destroyed || generation != generation_) return;
    auto failure = outcome.failure();
    state_ = failure ? State::Idle : State::Loaded;
    content_ = outcome;
    if (failure)
        AdNetwork::TraceCall("{} {} failed to load: {}", AdFormatName(format_), AdNetwork::Quoted(adUnitId_), failure->message);
    else
        AdNetwork::TraceCall("{} {} loaded", AdFormatName(format_), AdNetwork::Quoted(adUnitId_));
    // Runs last, with state and content settled, so a callback may show the ad or load again right
    // away.
    done(failure);
}

bool FullScreenAd::Present(std::function<void(const AdReward&)> onReward, std::function<void()> onClosed) {
    AdNetwork* network = link_.get();
    AdNetwork::TraceCall("{} {} show", AdFormatName(format_), AdNetwork::Quoted(adUnitId_));
    if (!network || state_ != State::Loaded) {
        AdNetwork::TraceCall("{} {} show ignored: not loaded", AdFormatName(format_), AdNetwork::Quoted(adUnitId_));
        return false;
    }
    AdNetwork::FullScreenShow show;
    show.format = format_;
    show.adUnitId = adUnitId_;
    show.watchSeconds = content_.watchSeconds;
    show.rewarded = format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
    show.reward = content_.reward;
    // The screen holds the ad while it is up, even if its owner lets go of it.
    auto self = shared_from_this();
    show.onReward = [self, onReward = std::move(onReward)](const AdReward& reward) {
        if (!self->destroyed() && onReward) onReward(reward);
    };
    show.onClosed = [self, onClosed = std::move(onClosed)] {
        if (self->destroyed()) return;
        self->state_ = State::Closed;
        if (onClosed) onClosed();
    };
    shownId_ = network->Present(std::move(show));
    // An id of 0 means the network did not put the ad up; the state stays Loaded, so a later show
    // can try again.
    if (shownId_ == 0) return false;
    state_ = State::OnScreen;
    return true;
}

}  // namespace fh
