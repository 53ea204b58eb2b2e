#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/EngineService.h"
#include "platform/core/Log.h"
#include "platform/services/ads/AdNetworkConfig.h"
#include "platform/services/ads/AdTypes.h"
#include "platform/services/ads/AppStateNotifier.h"

namespace fh {

class BannerView;
class Engine;
class GameObject;
class NativeAd;

// A local stand-in for a mobile ad SDK. Loads complete after a latency measured in
// engine unscaled time, with the outcome configured for the ad unit; every request
// carries the stored consent answer ("userConsent") and is recorded. All callbacks of
// the ad objects run on the main thread at the start of a frame (BeginFrame), never
// inside the call that caused them. A shown full-screen ad stays on screen until the
// front-end closes it or the viewer policy does; rewards come when it has played to
// its end. Every call is traced under "ads".
class AdNetwork final : public EngineService {
public:
    static constexpr std::size_t kMaxRecords = 1024;

    // How an ad object reaches the network without outliving it.
    class Link {
    public:
        Link() = default;
        AdNetwork* get() const { return alive_.expired() ? nullptr : network_; }

    private:
        friend class AdNetwork;
        AdNetwork* network_ = nullptr;
        std::weak_ptr<const int> alive_;
    };

    explicit AdNetwork(Engine& engine, AdNetworkConfig config = {});
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The SDK's own operations.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    void SetRequestConfiguration(RequestConfiguration configuration);
    const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    AppStateNotifier& appState() { return appState_; }

    // What is on screen (visible banners, then the full-screen ad), for the front-end.
    std::vector<ShownAd> OnScreen() const;
    // The same into a list kept by the caller, its entries reused (the front-end
    // asks every frame).
    void OnScreen(std::vector<ShownAd>& out) const;
    std::optional<ShownAd> FullScreenAd() const;
    // The user closed the full-screen ad `shownId`; its closed event comes next frame.
    bool Close(std::uint64_t shownId);
    // The user clicked the visible banner `shownId`; its clicked event comes next frame.
    // False when no such banner is on screen.
    bool ClickBanner(std::uint64_t shownId);
    // The user clicked `object` of a native ad's panel; only an object registered with
    // the ad counts. Its clicked event comes next frame.
    bool ClickNative(const std::shared_ptr<NativeAd>& ad, const GameObject* object);
    void SetViewerPolicy(ViewerPolicy policy);
    const ViewerPolicy& viewerPolicy() const { return viewer_; }
    void SetScreenSize(int width, int height);
    int screenWidth() const { return config_.screenWidth; }
    int screenHeight() const { return config_.screenHeight; }

    // Outcomes per ad unit, and the record of requests (oldest first, the last kMaxRecords).
    void SetOutcome(std::string adUnitId, AdOutcome outcome);
    const AdNetworkConfig& config() const { return config_; }
    const std::deque<AdRequestRecord>& requests() const { return requests_; }

    Link link() const;

    void BeginFrame() override;

    // Tracing shared with the ad objects: one "ads" line per call and event, built only
    // when someone listens. Ad unit ids are data and appear quoted and escaped.
    template <class... A>
    static void TraceCall(fmt::format_string<A...> format, A&&... args) {
        if (Trace::Enabled("ads")) Trace::Emit("ads", fmt::format(format, std::forward<A>(args)...));
    }
    static std::string Quoted(std::string_view text);

private:
    friend class BannerView;
    friend class FullScreenAd;
    friend class NativeAdLoader;

    struct FullScreenShow {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        double watchSeconds = 0;
        bool rewarded = false;
        AdReward reward;
        std::function<void(const AdReward&)> onReward;
        std::function<void()> onClosed;
    };
    struct OnScreenEntry {
        std::uint64_t id = 0;
        double shownAt = 0;
        bool rewardEarned = false;
        FullScreenShow show;
    };
    struct Timer {
        double due = 0;
        std::uint64_t order = 0;
        std::function<void()> fire;
    };

    // For the ad objects.
    // Records a request with the consent answer read now and returns its outcome.
    AdOutcome BeginRequest(AdFormat format, const std::string& adUnitId, const AdRequest& request);
    double LatencyOf(const AdOutcome& outcome) const;
    // Runs `fire` in the first frame at least `seconds` of unscaled time from now.
    void After(double seconds, std::function<void()> fire);
    // Puts a full-screen ad on screen; 0 when another one is up.
    std::uint64_t Present(FullScreenShow show);
    // Takes it off screen without a closed event (the ad was destroyed).
    void Dismiss(std::uint64_t shownId);
    void AddBanner(const std::shared_ptr<BannerView>& banner);
    std::uint64_t NextId() { return ++lastId_; }
    double now() const;

    std::vector<Timer> TakeDueTimers(double now);
    void RunViewer(double now);
    bool ViewerCloses(double shownFor, double watchSeconds) const;

    Engine& engine_;
    AdNetworkConfig config_;
    ViewerPolicy viewer_;
    RequestConfiguration requestConfiguration_;
    AppStateNotifier appState_;
    bool initialized_ = false;
    std::deque<AdRequestRecord> requests_;
    std::vector<Timer> timers_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::optional<OnScreenEntry> fullScreen_;
    void DescribeFullScreen(ShownAd& ad) const;
    std::vector<std::function<void()>> posted_;  // for the next frame
    std::uint64_t lastId_ = 0;
    std::uint64_t lastTimerOrder_ = 0;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace fh
