/*
 * Simulates an ad service inside the engine: it hands out configured load outcomes, shows at most
 * one full-screen ad at a time, and plays the viewer who watches and closes it. Callbacks run from
 * BeginFrame and not from the call that caused them: After queues timers, while Close and the
 * clicks queue functions in posted_. Each BeginFrame delivers application state, then the posted
 * functions, then the due timers, and lets the viewer act last. All times come from the engine's
 * unscaled clock, and ids tell a shown ad from one that has since replaced it.
 */
#include "platform/services/ads/AdNetwork.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/ads/BannerView.h"
#include "platform/services/ads/NativeAd.h"
#include "platform/services/prefs/PlayerPrefs.h"

namespace fh {

namespace {

ViewerPolicy DefaultViewer(const AdNetworkConfig& config, bool headless) {
    // A configured viewer wins over both defaults, headless or not.
    if (config.viewer) return *config.viewer;
    // Headless runs have nobody to press close: the viewer watches to the end.
    return headless ? ViewerPolicy{ViewerPolicy::Mode::WatchToEnd, 0} : ViewerPolicy{ViewerPolicy::Mode::Manual, 0};
}

}  // namespace

// The parameter has been moved from by the time viewer_ is set, so DefaultViewer reads the member;
// config_ must therefore be declared before viewer_.
AdNetwork::AdNetwork(Engine& engine, AdNetworkConfig config)
    : engine_(engine), config_(std::move(config)), viewer_(DefaultViewer(config_, engine.options().headless)) {}

AdNetwork::~AdNetwork() = default;

AdNetwork::Link AdNetwork::link() const {
    Link link;
    // link() is const while the link keeps a non-const pointer, hence the cast.
    link.network_ = const_cast<AdNetwork*>(this);
    link.alive_ = alive_;
    return link;
}

void AdNetwork::Initialize(std::function<void()> onComplete) {
    TraceCall("initialize");
    After(config_.initLatencySeconds, [this, onComplete = std::move(onComplete)] {
        // Set before the callback, so code run from onComplete already finds the network
        // initialized.
        initialized_ = true;
        TraceCall("initialization complete");
        if (onComplete) onComplete();
    });
}

void AdNetwork::SetRequestConfiguration(RequestConfiguration configuration) {
    TraceCall("request configuration: {} test device(s)", configuration.testDeviceIds.size());
    requestConfiguration_ = std::move(configuration);
}

std::vector<ShownAd> AdNetwork::OnScreen() const {
    std::vector<ShownAd> shown;
    OnScreen(shown);
    return shown;
}

void AdNetwork::OnScreen(std::vector<ShownAd>& out) const {
    size_t count = 0;
    // Reuses the caller's entries to spare allocations, so it resets the fields the banner branch
    // never sets; otherwise a banner could inherit them from a full-screen ad listed earlier. The
    // reference lasts only until the next call, as emplace_back may move the entries.
    auto next = [&]() -> ShownAd& {
        if (count == out.size()) out.emplace_back();
        ShownAd& ad = out[count++];
        ad.fullScreen = false;
        ad.shownFor = ad.watchSeconds = 0;
        ad.rewarded = ad.rewardEarned = false;
        return ad;
    };
    for (auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner || !banner->visible()) continue;
        ShownAd& ad = next();
        ad.id = banner->id();
        ad.format = AdFormat::Banner;
        ad.adUnitId = banner->adUnitId();
        ad.rect = banner->size().Place(banner->position(), config_.screenWidth, config_.screenHeight);
    }
    if (fullScreen_) DescribeFullScreen(next());
    // Cuts off entries left from a longer earlier list: three before and one ad now leaves one.
    out.resize(count);
}

// The full-screen ad as the front-end and the viewer see it; fullScreen_ is set.
void AdNetwork::DescribeFullScreen(ShownAd& ad) const {
    ad.id = fullScreen_->id;
    ad.format = fullScreen_->show.format;
    ad.adUnitId = fullScreen_->show.adUnitId;
    ad.fullScreen = true;
    ad.rect = {0, 0, config_.screenWidth, config_.screenHeight};
    ad.shownFor = now() - fullScreen_->shownAt;
    ad.watchSeconds = fullScreen_->show.watchSeconds;
    ad.rewarded = fullScreen_->show.rewarded;
    ad.rewardEarned = fullScreen_->rewardEarned;
}

std::optional<ShownAd> AdNetwork::FullScreenAd() const {
    if (!fullScreen_) return std::nullopt;
    ShownAd ad;
    DescribeFullScreen(ad);
    return ad;
}

// Returns false for an id that is no longer on screen. Closing never grants a reward; that happens
// only in RunViewer, so an ad closed before then forfeits it.
bool AdNetwork::Close(std::uint64_t shownId) {
    if (!fullScreen_ || fullScreen_->id != shownId) return false;
    OnScreenEntry entry = std::move(*fullScreen_);
    // The slot is freed at once, but onClosed waits for the next BeginFrame; another ad may be
    // presented in between.
    fullScreen_.reset();
    TraceCall("{} {} closed by the user", AdFormatName(entry.show.format), Quoted(entry.show.adUnitId));
    posted_.push_back([onClosed = std::move(entry.show.onClosed)] {
        if (onClosed) onClosed();
    });
    return true;
}

bool AdNetwork::ClickBanner(std::uint64_t shownId) {
    for (auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner || banner->id() != shownId || !banner->visible()) continue;
        TraceCall("banner {} clicked", Quoted(banner->adUnitId()));
        // Destroyed or dropped by next frame: nobody hears of the click.
        posted_.push_back([weak] {
            if (auto self = weak.lock(); self && !self->destroyed()) self->onAdClicked.Invoke();
        });
        return true;
    }
    return false;
}

bool AdNetwork::ClickNative(const std::shared_ptr<NativeAd>& ad, const GameObject* object) {
    if (!ad || !ad->IsRegistered(object)) return false;
    TraceCall("native {} clicked: {}", Quoted(ad->adUnitId()), object->name());
    // The weak pointer keeps the queued click from prolonging the ad's life; an ad dropped before
    // the next BeginFrame gets no call.
    posted_.push_back([weak = std::weak_ptr<NativeAd>(ad)] {
        if (auto self = weak.lock()) self->onAdClicked.Invoke();
    });
    return true;
}

void AdNetwork::SetViewerPolicy(ViewerPolicy policy) {
    // Written as a negated test so that NaN becomes 0 too; a NaN limit would fail every comparison
    // and the ad would never close.
    if (!(policy.closeAfterSeconds >= 0)) policy.closeAfterSeconds = 0;
    viewer_ = policy;
}

void AdNetwork::SetScreenSize(int width, int height) {
    // A width or height of 0 becomes 1, so ad rectangles are never laid out on an empty screen.
    config_.screenWidth = std::clamp(width, 1, 16384);
    config_.screenHeight = std::clamp(height, 1, 16384);
}

// Affects later requests only: BeginRequest returns its outcome by value when the request is made.
void AdNetwork::SetOutcome(std::string adUnitId, AdOutcome outcome) { config_.units[std::move(adUnitId)] = std::move(outcome); }

void AdNetwork::BeginFrame() {
    const double t = now();
    appState_.Deliver();
    std::vector<std::function<void()>> posted;
    // Callbacks may post more work. Swapping the queue out leaves that for the next frame and
    // keeps the loop below from walking a vector that grows.
    posted.swap(posted_);
    // Taken before any posted function runs, so a timer one of them sets with no delay fires next
    // frame, not in this one.
    std::vector<Timer> due = TakeDueTimers(t);
    for (auto& fn : posted) fn();
    for (auto& timer : due) timer.fire();
    RunViewer(t);
}

AdOutcome AdNetwork::BeginRequest(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
    AdRequestRecord record;
    record.format = format;
    record.adUnitId = adUnitId;
    // Consent given with the request overrides the stored preference; with neither, it counts as
    // 0.
    record.userConsent = request.userConsent.value_or(PlayerPrefs::GetInt("userConsent", 0));
    // Needs both: consent 1 with nonPersonalised set still gives a request that is not
    // personalised.
    record.personalised = record.userConsent != 0 && !request.nonPersonalised;
    auto& testIds = requestConfiguration_.testDeviceIds;
    record.testDevice = std::find(testIds.begin(), testIds.end(), config_.deviceId) != testIds.end();
    record.keywords = request.keywords;
    record.time = now();
    TraceCall("{} {} load (consent {}, {})", AdFormatName(format), Quoted(adUnitId), record.userConsent,
              record.personalised ? "personalised" : "not personalised");
    requests_.push_back(std::move(record));
    // One record is added per call, so dropping the single oldest is enough to hold the limit.
    if (requests_.size() > kMaxRecords) requests_.pop_front();
    return config_.OutcomeFor(adUnitId);
}

double AdNetwork::LatencyOf(const AdOutcome& outcome) const { return outcome.latency.value_or(config_.loadLatencySeconds); }

void AdNetwork::After(double seconds, std::function<void()> fire) {
    // A negative delay counts as 0, and the rising order number keeps timers due at the same
    // moment in the order they were set.
    timers_.push_back({now() + std::max(seconds, 0.0), ++lastTimerOrder_, std::move(fire)});
}

// Returns the id that Close and Dismiss expect, or 0 when another full-screen ad holds the slot; a
// refused ad is not queued.
std::uint64_t AdNetwork::Present(FullScreenShow show) {
    if (fullScreen_) {
        TraceCall("{} {} show refused: {} is on screen", AdFormatName(show.format), Quoted(show.adUnitId),
                  AdFormatName(fullScreen_->show.format));
        return 0;
    }
    TraceCall("{} {} shown", AdFormatName(show.format), Quoted(show.adUnitId));
    fullScreen_ = OnScreenEntry{NextId(), now(), false, std::move(show)};
    return fullScreen_->id;
}

// Unlike Close, this calls no onClosed. The id test keeps a late call for an old ad from removing
// its successor.
void AdNetwork::Dismiss(std::uint64_t shownId) {
    if (fullScreen_ && fullScreen_->id == shownId) fullScreen_.reset();
}

void AdNetwork::AddBanner(const std::shared_ptr<BannerView>& banner) {
    // The list does not own its banners, so dead entries are swept out whenever one is added.
    std::erase_if(banners_, [](auto& weak) { return weak.expired(); });
    banners_.push_back(banner);
}

double AdNetwork::now() const { return engine_.time().unscaledTime; }

std::vector<AdNetwork::Timer> AdNetwork::TakeDueTimers(double t) {
    // Due timers leave timers_ before they fire, so their callbacks may call After freely.
    // partition does not keep order, hence the sort: set in the order 2.0, 1.5, 2.0 and all due at
    // 2.0, they fire as second, first, third.
    auto firstLater = std::partition(timers_.begin(), timers_.end(), [t](const Timer& timer) { return timer.due <= t; });
    std::vector<Timer> due(std::make_move_iterator(timers_.begin()), std::make_move_iterator(firstLater));
    timers_.erase(timers_.begin(), firstLater);
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    return due;
}

void AdNetwork::RunViewer(double t) {
    if (!fullScreen_) return;
    const std::uint64_t id = fullScreen_->id;
    const double shownFor = t - fullScreen_->shownAt;
    const FullScreenShow& show = fullScreen_->show;
    // A viewer who closes early has watched only that long, even when one long frame
    // (a hitch, a stay in the background) carries the clock past the end.
    const double watched =
        viewer_.mode == ViewerPolicy::Mode::CloseAfter ? std::min(shownFor, viewer_.closeAfterSeconds) : shownFor;
    // Take a 30 second rewarded ad and one frame that jumps to 40. Closing after 5 counts as 5
    // seconds watched, so no reward, yet the ad closes as 40 is past 5. Watching to the end earns
    // the reward and closes in this same call.
    if (show.rewarded && !fullScreen_->rewardEarned && watched >= show.watchSeconds) {
        fullScreen_->rewardEarned = true;
        TraceCall("{} {} reward earned: {:g} {}", AdFormatName(show.format), Quoted(show.adUnitId), show.reward.amount,
                  show.reward.type);
        // Copied because show refers into fullScreen_, which the handler may clear or replace
        // while it runs.
        auto onReward = show.onReward;
        AdReward reward = show.reward;
        if (onReward) onReward(reward);
    }
    // The reward handler may have destroyed the ad.
    if (!fullScreen_ || fullScreen_->id != id) return;
    if (!ViewerCloses(shownFor, fullScreen_->show.watchSeconds)) return;
    OnScreenEntry entry = std::move(*fullScreen_);
    // Freed before onClosed, so that handler can present the next ad straight away.
    fullScreen_.reset();
    TraceCall("{} {} closed by the viewer", AdFormatName(entry.show.format), Quoted(entry.show.adUnitId));
    if (entry.show.onClosed) entry.show.onClosed();
}

bool AdNetwork::ViewerCloses(double shownFor, double watchSeconds) const {
    switch (viewer_.mode) {
        case ViewerPolicy::Mode::Manual: return false;
        case ViewerPolicy::Mode::WatchToEnd: return shownFor >= watchSeconds;
        case ViewerPolicy::Mode::CloseAfter: return shownFor >= viewer_.closeAfterSeconds;
    }
    return false;
}

std::string AdNetwork::Quoted(std::string_view text) {
    // Escapes quotes and control characters as JSON does; bytes that are not valid UTF-8 are
    // replaced, where the default handler would throw.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace fh
