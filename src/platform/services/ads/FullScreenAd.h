#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

// What the full-screen formats share: one load at a time, a loaded ad shown once, the
// screen held until closed, and silence after Destroy.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    AdFormat format() const { return format_; }
    // Loaded and not shown yet.
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool onScreen() const { return state_ == State::OnScreen; }
    bool destroyed() const { return state_ == State::Destroyed; }
    // Drops the ad, taking it off screen without a closed event.
    void Destroy();

protected:
    using LoadDone = std::function<void(const std::optional<AdError>&)>;

    FullScreenAd(AdNetwork& network, AdFormat format, std::string adUnitId);

    // Asks the network; `done` runs on the main thread when the answer comes, unless the
    // ad was destroyed or loaded again meanwhile. With keepAlive the network holds the ad
    // until then (loads whose caller keeps no handle).
    void StartLoad(const AdRequest& request, bool keepAlive, LoadDone done);
    // Shows the loaded ad; false (traced) when not loaded or the screen is taken.
    bool Present(std::function<void(const AdReward&)> onReward, std::function<void()> onClosed);
    // Destroy clears the format's event handlers: none runs afterwards, not even one queued
    // behind the handler that destroyed the ad, and what they hold is let go.
    virtual void DropHandlers() {}

private:
    enum class State { Idle, Loading, Loaded, OnScreen, Closed, Destroyed };

    void Finish(std::uint64_t generation, const AdOutcome& outcome, const LoadDone& done);

    AdNetwork::Link link_;
    AdFormat format_;
    std::string adUnitId_;
    State state_ = State::Idle;
    std::uint64_t generation_ = 0;
    std::uint64_t shownId_ = 0;
    AdOutcome content_;
};

}  // namespace fh
