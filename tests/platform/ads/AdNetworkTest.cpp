/*
 * Runs the simulated ad network inside a stepped engine and checks what the ad formats report, and
 * when. A load is recorded at once in requests(), but its answer comes through handlers in a later
 * frame, after the configured latency. Full-screen ads then go through Show, the viewer policy or
 * a Close call, and a closed event, with the reward depending on the time watched. Other tests
 * cover the ads' lifetime, banner size and place, native ad parts and app state reports. Handlers
 * capture local variables of the tests, so those variables must outlive the frames being stepped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "HeadlessFixture.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/AppOpenAd.h"
#include "platform/services/ads/BannerView.h"
#include "platform/services/ads/InterstitialAd.h"
#include "platform/services/ads/NativeAdLoader.h"
#include "platform/services/ads/RewardedAd.h"
#include "platform/services/ads/RewardedInterstitialAd.h"
#include "platform/services/prefs/PlayerPrefs.h"

namespace fh {
namespace {

// What one load brought, whatever the format's way of telling.
struct Probe {
    // Counts successes and failures together, so an ad that reported both, or one of them twice,
    // would show up as more than one event.
    int events = 0;
    bool loaded = false;
    std::optional<AdError> error;
    // Records where each answer arrived, so its size also has to match the single expected event.
    std::vector<std::thread::id> threads;
    std::shared_ptr<void> ad;  // keeps what the load produced

    void Loaded() {
        ++events;
        loaded = true;
        threads.push_back(std::this_thread::get_id());
    }
    void Failed(const AdError& e) {
        ++events;
        error = e;
        threads.push_back(std::this_thread::get_id());
    }
};

// Starts a load through the format's own API; handlers capture the probe by pointer, so
// the test's probe must outlive the frames it steps.
void StartLoad(AdNetwork& network, AdFormat format, const std::string& id, Probe& p) {
    Probe* probe = &p;
    // Common ending for the formats that answer with an ad and an optional error in one callback:
    // an error takes precedence, otherwise the ad is stored before the success is counted.
    auto done = [probe](std::shared_ptr<void> ad, std::optional<AdError> error) {
        if (error) return probe->Failed(*error);
        probe->ad = std::move(ad);
        probe->Loaded();
    };
    switch (format) {
        case AdFormat::Banner: {
            auto banner = BannerView::Create(network, id, AdSize::SmartBanner(), AdPosition::Top);
            banner->onLoaded.Add([probe] { probe->Loaded(); });
            banner->onFailedToLoad.Add([probe](const AdError& e) { probe->Failed(e); });
            banner->LoadAd({});
            // Keeps the banner alive after this function returns. A dropped ad stays silent, so
            // without this the probe would wait in vain.
            p.ad = banner;
            return;
        }
        case AdFormat::Interstitial: {
            auto ad = InterstitialAd::Create(network, id);
            ad->onLoaded.Add([probe] { probe->Loaded(); });
            ad->onFailedToLoad.Add([probe](const AdError& e) { probe->Failed(e); });
            ad->LoadAd({});
            p.ad = ad;
            return;
        }
        case AdFormat::Rewarded: {
            auto ad = RewardedAd::Create(network, id);
            ad->onLoaded.Add([probe] { probe->Loaded(); });
            ad->onFailedToLoad.Add([probe](const AdError& e) { probe->Failed(e); });
            ad->LoadAd({});
            p.ad = ad;
            return;
        }
        // The static Load hands over the ad only with its answer, so there is nothing to store in
        // the probe yet.
        case AdFormat::RewardedInterstitial:
            return RewardedInterstitialAd::Load(network, id, {}, [done](auto ad, auto error) { done(ad, error); });
        case AdFormat::AppOpen:
            return AppOpenAd::Load(network, id, ScreenOrientation::LandscapeLeft, {},
                                   [done](auto ad, auto error) { done(ad, error); });
        case AdFormat::Native: {
            // The loader is let go at once: the network must keep it for its answer.
            auto loader = NativeAdLoader::Create(network, id);
            // A native ad has separate events for success and failure; this wraps the success so
            // that it goes through the same ending with no error.
            loader->onNativeAdLoaded.Add([done](const std::shared_ptr<NativeAd>& ad) { done(ad, std::nullopt); });
            loader->onFailedToLoad.Add([probe](const AdError& e) { probe->Failed(e); });
            loader->LoadAd({});
            return;
        }
    }
}

class AdNetworkTest : public test::HeadlessFixture {
protected:
    AdNetwork& network() { return *engine().GetService<AdNetwork>(); }
    // Adds 0.05 s to the general load latency so that the answer has arrived for certain. It does
    // not look at a latency set for a single unit.
    void PastLatency() { Advance(network().config().loadLatencySeconds + 0.05); }
    // An outcome with the default kind, a length the viewer must watch, and a fixed reward of 10
    // coins.
    AdOutcome Rewarding(double watchSeconds) {
        AdOutcome outcome;
        outcome.watchSeconds = watchSeconds;
        outcome.reward = {"coins", 10};
        return outcome;
    }
};

// The code and message matter only where loads is false; the message is searched for as a part of
// the reported text.
struct OutcomeCase {
    const char* name;
    const char* id;
    std::optional<AdOutcome::Kind> configured;  // unset: the built-in rule
    bool loads;
    int code;
    const char* message;
};

// Pairs ad formats with outcomes, so that the same expectations hold however a format reports its
// result.
class AdLoadOutcome : public AdNetworkTest, public ::testing::WithParamInterface<std::tuple<AdFormat, OutcomeCase>> {};

TEST_P(AdLoadOutcome, EachIdGetsItsOutcomeAfterTheLatencyOnTheMainThread) {
    auto [format, c] = GetParam();
    if (c.configured) {
        AdOutcome outcome;
        outcome.kind = *c.configured;
        // The error is filled in for NoFill as well, yet that case expects the no-fill code and
        // text: the kind decides, and the error given here counts only for the Error kind.
        outcome.error = {AdError::kNetwork, "Network error"};
        network().SetOutcome(c.id, outcome);
    }
    Probe probe;
    StartLoad(network(), format, c.id, probe);
    EXPECT_EQ(probe.events, 0) << "never answered inside the call";
    // Five frames must stay within the load latency, which shows that the answer waits for time to
    // pass and not just for the next frame.
    Step(5);
    EXPECT_EQ(probe.events, 0) << "the latency has not passed";
    PastLatency();

    ASSERT_EQ(probe.events, 1);
    EXPECT_EQ(probe.loaded, c.loads);
    if (!c.loads) {
        ASSERT_TRUE(probe.error);
        EXPECT_EQ(probe.error->code, c.code);
        EXPECT_NE(probe.error->message.find(c.message), std::string::npos) << probe.error->message;
    }
    // Comparing with a list of one id checks both the number of answers and that the answer came
    // on the thread running the test.
    EXPECT_EQ(probe.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    ASSERT_FALSE(network().requests().empty());
    // The request is on record even when the load failed, as it is noted apart from its outcome.
    EXPECT_EQ(network().requests().back().format, format);
    EXPECT_EQ(network().requests().back().adUnitId, c.id);
}

// Six formats times four outcomes give 24 tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdLoadOutcome,
    ::testing::Combine(::testing::Values(AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                         AdFormat::RewardedInterstitial, AdFormat::AppOpen, AdFormat::Native),
                       ::testing::Values(OutcomeCase{"TestIdFills", "test/unit", std::nullopt, true, 0, ""},
                                         OutcomeCase{"NoFill", "prod/empty", AdOutcome::Kind::NoFill, false, AdError::kNoFill, "No fill"},
                                         OutcomeCase{"Error", "prod/broken", AdOutcome::Kind::Error, false, AdError::kNetwork, "Network error"},
                                         OutcomeCase{"Unconfigured", "prod/unknown", std::nullopt, false, AdError::kInvalidRequest, "\"prod/unknown\""})),
    [](const auto& info) {
        std::string format(AdFormatName(std::get<0>(info.param)));
        // Test names may not contain spaces, so they are removed from the format's readable name
        // before the case name is added.
        std::erase(format, ' ');
        return format + "_" + std::get<1>(info.param).name;
    });

// The consent answer is read anew for each load: the same interstitial asks first without
// personalisation, then with it once the stored answer is 1.
TEST_F(AdNetworkTest, EveryRequestCarriesTheStoredConsentAnswer) {
    auto ad = InterstitialAd::Create(network(), "test/inter");
    ad->LoadAd({});  // no answer stored yet: not personalised
    PlayerPrefs::SetInt("userConsent", 1);
    ad->LoadAd({});
    PlayerPrefs::SetInt("userConsent", 0);
    // No callback is needed, because the request is recorded when Load is called and the test does
    // not wait for an answer.
    RewardedInterstitialAd::Load(network(), "test/ri", {}, nullptr);

    const auto& records = network().requests();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].userConsent, 0);
    EXPECT_FALSE(records[0].personalised);
    EXPECT_EQ(records[1].userConsent, 1);
    EXPECT_TRUE(records[1].personalised);
    EXPECT_EQ(records[2].userConsent, 0);
    EXPECT_EQ(records[2].format, AdFormat::RewardedInterstitial);
    auto trace = TraceLines("ads");
    // Looks for the exact trace line of the second load, the one made while the stored answer was
    // 1.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "interstitial \"test/inter\" load (consent 1, personalised)"), trace.end());
}

TEST_F(AdNetworkTest, InitialisationAndRequestConfigurationAnswerLater) {
    int completions = 0;
    std::thread::id thread;
    // Lists this device's own id as a test device. The later call lists another id instead, so the
    // flag must change between the two banner requests.
    network().SetRequestConfiguration({{network().config().deviceId}});
    network().Initialize([&] {
        ++completions;
        thread = std::this_thread::get_id();
    });
    // The completion must not run inside Initialize, and initialized() stays false until the same
    // wait is over.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(network().initialized());
    Advance(network().config().initLatencySeconds + 0.05);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(network().initialized());
    EXPECT_EQ(thread, std::this_thread::get_id());

    // The banner is dropped at the end of the statement, but its request record stays with the
    // network and can be read below.
    BannerView::Create(network(), "test/b", AdSize::SmartBanner(), AdPosition::Top)->LoadAd({});
    network().SetRequestConfiguration({{"someone-else"}});
    BannerView::Create(network(), "test/b", AdSize::SmartBanner(), AdPosition::Top)->LoadAd({});
    EXPECT_TRUE(network().requests()[0].testDevice);
    EXPECT_FALSE(network().requests()[1].testDevice);
}

// One way of watching an ad that lasts 5 s, with the events expected in order.
struct ViewerCase {
    const char* name;
    ViewerPolicy policy;
    double userClosesAt;  // < 0: nobody presses close
    std::vector<std::string> events;
};

class AdViewer : public AdNetworkTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(AdViewer, TheRewardComesOnlyWhenWatchedToTheEnd) {
    const ViewerCase& c = GetParam();
    network().SetViewerPolicy(c.policy);
    // The ad must be watched for 5 s. The cases put the close at 2 or 6 s by policy, at 1 or 6 s
    // by hand, or leave it to the end of the ad.
    network().SetOutcome("test/rewarded", Rewarding(5));
    auto ad = RewardedAd::Create(network(), "test/rewarded");
    std::vector<std::string> events;
    // The amount is cut to an int because to_string on a double would give "10.000000" instead of
    // "10".
    ad->onUserEarnedReward.Add([&](const AdReward& r) { events.push_back("reward " + r.type + " " + std::to_string(int(r.amount))); });
    ad->onClosed.Add([&] { events.push_back("closed"); });
    ad->LoadAd({});
    PastLatency();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_TRUE(ad->onScreen());
    if (c.userClosesAt >= 0) {
        Advance(c.userClosesAt);
        // The user's close goes through the network, by the id of the ad on screen, rather than
        // through the ad object.
        auto shown = network().FullScreenAd();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(network().Close(shown->id));
        // The reward may already be there, as when closing at 6 s, but the last event must not yet
        // be "closed".
        EXPECT_EQ(events.empty() || events.back() != "closed", true) << "the closed event comes next frame";
    }
    // Long enough for the latest automatic close, at 6 s, and for a closed event left waiting by a
    // close by hand.
    Advance(8);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(network().FullScreenAd());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
}

using Mode = ViewerPolicy::Mode;
// For example, CloseEarly ends at 2 s of 5 and gives just "closed", while CloseAfterTheEnd passes
// 5 s first and gives the reward before "closed".
INSTANTIATE_TEST_SUITE_P(Cases, AdViewer,
                         ::testing::Values(ViewerCase{"WatchToEnd", {Mode::WatchToEnd, 0}, -1, {"reward coins 10", "closed"}},
                                           ViewerCase{"CloseEarly", {Mode::CloseAfter, 2}, -1, {"closed"}},
                                           ViewerCase{"CloseAfterTheEnd", {Mode::CloseAfter, 6}, -1, {"reward coins 10", "closed"}},
                                           ViewerCase{"UserClosesEarly", {Mode::Manual, 0}, 1, {"closed"}},
                                           ViewerCase{"UserClosesAfterTheEnd", {Mode::Manual, 0}, 6, {"reward coins 10", "closed"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames carry real time: one long frame (a hitch, the app in the background) must not
// turn a viewer who closes early into one who watched to the end.
TEST_F(AdNetworkTest, OneLongFrameDoesNotEarnTheRewardForAnEarlyClose) {
    struct Case {
        ViewerPolicy policy;
        int rewards;
    };
    // Closing at 2 s falls short of the 5 s needed. Closing at exactly 5 s still earns the reward,
    // so the limit itself counts as watched.
    for (const Case& c : {Case{{Mode::CloseAfter, 2}, 0}, Case{{Mode::CloseAfter, 5}, 1}, Case{{Mode::WatchToEnd, 0}, 1}}) {
        network().SetViewerPolicy(c.policy);
        network().SetOutcome("test/long", Rewarding(5));
        auto ad = RewardedAd::Create(network(), "test/long");
        int rewards = 0, closed = 0;
        ad->onUserEarnedReward.Add([&](const AdReward&) { ++rewards; });
        ad->onClosed.Add([&] { ++closed; });
        ad->LoadAd({});
        PastLatency();
        ad->Show();
        ASSERT_TRUE(ad->onScreen());
        // A single frame of 10 s, unlike Advance elsewhere. The close time and the watch time both
        // fall inside it, so the ad has to be credited up to the moment of closing and not up to
        // the end of the frame.
        engine().Step(10.0);
        EXPECT_EQ(closed, 1) << c.policy.closeAfterSeconds;
        EXPECT_EQ(rewards, c.rewards) << c.policy.closeAfterSeconds;
    }
}

TEST_F(AdNetworkTest, RewardedInterstitialRewardsOnlyAFullWatch) {
    network().SetOutcome("test/ri", Rewarding(3));
    int rewards = 0;
    auto loadAndShow = [&] {
        std::shared_ptr<RewardedInterstitialAd> held;
        // The callback writes to a local variable by reference, which works because PastLatency
        // delivers the answer before the lambda returns.
        RewardedInterstitialAd::Load(network(), "test/ri", {}, [&](auto ad, auto) { held = ad; });
        PastLatency();
        ASSERT_TRUE(held);
        held->Show([&](const AdReward&) { ++rewards; });
        // Let go at once, as a slot that starts its next load does: the screen keeps it.
    };
    // Closing at 1 s of the 3 s needed leaves the count at 0; the second round watches to the end
    // and brings it to 1.
    network().SetViewerPolicy({Mode::CloseAfter, 1});
    loadAndShow();
    Advance(5);
    EXPECT_EQ(rewards, 0);
    network().SetViewerPolicy({Mode::WatchToEnd, 0});
    loadAndShow();
    Advance(5);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdNetworkTest, OneFullScreenAdAtATimeAndTheFrontEndSeesIt) {
    network().SetViewerPolicy({Mode::Manual, 0});
    auto first = InterstitialAd::Create(network(), "test/one");
    auto second = InterstitialAd::Create(network(), "test/two");
    first->LoadAd({});
    second->LoadAd({});
    // Both loads started in the same frame, so one wait covers them both.
    PastLatency();
    first->Show();
    // Show on the second ad is turned down without using it up, so it can still be shown once the
    // screen is free.
    second->Show();
    EXPECT_TRUE(first->onScreen());
    EXPECT_TRUE(second->IsLoaded()) << "refused while the screen is taken, still loaded";

    auto shown = network().OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].adUnitId, "test/one");
    EXPECT_TRUE(shown[0].fullScreen);
    EXPECT_EQ(shown[0].rect, (AdRect{0, 0, network().screenWidth(), network().screenHeight()}));
    // An id that no shown ad has is refused and must not close the one on screen.
    EXPECT_FALSE(network().Close(shown[0].id + 1000));
    Advance(30);
    EXPECT_TRUE(first->onScreen()) << "stays until closed";
    EXPECT_TRUE(network().Close(shown[0].id));
    // The screen is free as soon as Close returns, with no frame in between, although handlers
    // hear of the closing later.
    EXPECT_TRUE(network().OnScreen().empty());
}

// Three loads are abandoned while their answers are pending: two by Destroy and one by dropping
// the last reference. The answers still fall due in PastLatency and must reach no handler.
TEST_F(AdNetworkTest, DestroyedOrDroppedAdsStaySilent) {
    int events = 0;
    auto destroyed = InterstitialAd::Create(network(), "test/gone");
    destroyed->onLoaded.Add([&] { ++events; });
    destroyed->LoadAd({});
    destroyed->Destroy();

    auto dropped = RewardedAd::Create(network(), "test/dropped");
    dropped->onLoaded.Add([&] { ++events; });
    dropped->LoadAd({});
    dropped.reset();

    auto banner = BannerView::Create(network(), "test/banner", AdSize::SmartBanner(), AdPosition::Top);
    banner->onLoaded.Add([&] { ++events; });
    banner->LoadAd({});
    banner->Destroy();
    PastLatency();
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(destroyed->IsLoaded());
    EXPECT_TRUE(network().OnScreen().empty());
}

// Handlers re-enter the ad: the first of two destroys it, or removes the second, or starts
// the next load. A destroyed ad says nothing more, even to handlers already queued, and
// lets go of what they hold.
TEST_F(AdNetworkTest, HandlersThatDestroyOrReloadTheAdAreSafe) {
    // Each action is carried out by the first handler while the event is being delivered, with a
    // second handler still to come.
    enum class First { Destroys, RemovesTheSecond, LoadsAgain };
    for (First first : {First::Destroys, First::RemovesTheSecond, First::LoadsAgain}) {
        auto banner = BannerView::Create(network(), "test/banner", AdSize::SmartBanner(), AdPosition::Top);
        auto rewarded = RewardedAd::Create(network(), "test/rewarded");
        int bannerSecond = 0, rewardedSecond = 0;
        // Declared before the first handler, which captures them by reference, and given their
        // values when the second handler is added. They are set by the time an event is delivered.
        AdEvent<>::Token bannerToken = 0, rewardedToken = 0;
        // Captures a plain pointer: a shared one stored in the ad's own event would keep the ad
        // alive.
        banner->onLoaded.Add([&, b = banner.get()] {
            if (first == First::Destroys) b->Destroy();
            if (first == First::RemovesTheSecond) b->onLoaded.Remove(bannerToken);
            if (first == First::LoadsAgain) b->LoadAd({});
        });
        bannerToken = banner->onLoaded.Add([&] { ++bannerSecond; });
        rewarded->onLoaded.Add([&, r = rewarded.get()] {
            if (first == First::Destroys) r->Destroy();
            if (first == First::RemovesTheSecond) r->onLoaded.Remove(rewardedToken);
            if (first == First::LoadsAgain) r->LoadAd({});
        });
        rewardedToken = rewarded->onLoaded.Add([&] { ++rewardedSecond; });
        banner->LoadAd({});
        rewarded->LoadAd({});
        PastLatency();
        // The second handler goes unheard if the ad was destroyed or the handler removed. A new
        // load takes nothing away from the current delivery, so it is then called once.
        const int expected = first == First::LoadsAgain ? 1 : 0;
        EXPECT_EQ(bannerSecond, expected) << static_cast<int>(first);
        EXPECT_EQ(rewardedSecond, expected) << static_cast<int>(first);
        if (first == First::LoadsAgain) {
            PastLatency();
            EXPECT_EQ(bannerSecond, 2) << "the load started inside a handler answers too";
            EXPECT_EQ(rewardedSecond, 2);
            // The first handler starts another load after each answer, so the ads are destroyed
            // here to end the chain before its variables go out of scope.
            banner->Destroy();
            rewarded->Destroy();
        }
    }

    // A handler that holds its own ad would keep it forever; Destroy lets go of it.
    auto ad = InterstitialAd::Create(network(), "test/self");
    // The handler owns the ad and the ad owns the handler, a cycle that reference counting alone
    // cannot free.
    ad->onClosed.Add([ad] { ad->LoadAd({}); });
    std::weak_ptr<InterstitialAd> weak = ad;
    // Destroy empties the events and so breaks the cycle. After that, the reset below gives up the
    // last reference and the weak pointer expires.
    ad->Destroy();
    ad.reset();
    EXPECT_TRUE(weak.expired());
}

// Taking an ad away from code is not the same as the viewer closing it: the screen is freed, but
// the handler for a closed ad is not called, even with two more frames to deliver it.
TEST_F(AdNetworkTest, DestroyingAShownAdTakesItOffScreenWithoutAClosedEvent) {
    network().SetViewerPolicy({Mode::Manual, 0});
    auto ad = InterstitialAd::Create(network(), "test/inter");
    int closed = 0;
    ad->onClosed.Add([&] { ++closed; });
    ad->LoadAd({});
    PastLatency();
    ad->Show();
    ASSERT_TRUE(network().FullScreenAd());
    ad->Destroy();
    Step(2);
    EXPECT_FALSE(network().FullScreenAd());
    EXPECT_EQ(closed, 0);
}

// A position number and the rectangle that a 300 x 250 banner must take up on a 1280 x 720 screen.
struct PlaceCase {
    int index;
    AdRect rect;
};

class BannerPlacement : public AdNetworkTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BannerPlacement, ALoadedBannerShowsAtItsPosition) {
    // The expected rectangles are worked out for this size, so it is set before the banner is
    // placed.
    network().SetScreenSize(1280, 720);
    auto position = AdPositionFromIndex(GetParam().index);
    ASSERT_TRUE(position);
    auto banner = BannerView::Create(network(), "test/rect", AdSize::MediumRectangle(), *position);
    // There is no call to Show: a banner appears by itself once it has loaded, unless it was
    // hidden.
    banner->LoadAd({});
    EXPECT_TRUE(network().OnScreen().empty()) << "nothing shows before it has loaded";
    PastLatency();
    auto shown = network().OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, AdFormat::Banner);
    EXPECT_EQ(shown[0].rect, GetParam().rect);
}

// Centred across is (1280 - 300) / 2 = 490 and the right edge is 1280 - 300 = 980. The bottom is
// 720 - 250 = 470 and the middle of the height is (720 - 250) / 2 = 235.
INSTANTIATE_TEST_SUITE_P(Positions, BannerPlacement,
                         ::testing::Values(PlaceCase{0, {490, 0, 300, 250}}, PlaceCase{1, {490, 470, 300, 250}},
                                           PlaceCase{2, {0, 0, 300, 250}}, PlaceCase{3, {980, 0, 300, 250}},
                                           PlaceCase{4, {0, 470, 300, 250}}, PlaceCase{5, {980, 470, 300, 250}},
                                           PlaceCase{6, {490, 235, 300, 250}}));

// A number read from outside may be out of range, so the conversion gives an empty result for it
// rather than a made-up position.
TEST(AdPosition, NumbersOutsideZeroToSixAreRefused) {
    EXPECT_FALSE(AdPositionFromIndex(-1));
    EXPECT_FALSE(AdPositionFromIndex(7));
    EXPECT_EQ(AdPositionFromIndex(6), AdPosition::Center);
}

// A banner size, the screen it is resolved on, and the width and height it must come out with.
struct SizeCase {
    const char* name;
    AdSize size;
    int screenWidth;
    int screenHeight;
    int width;
    int height;
};

class BannerSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BannerSize, ResolvesOnTheScreen) {
    const SizeCase& c = GetParam();
    AdRect r = c.size.Resolve(c.screenWidth, c.screenHeight);
    EXPECT_EQ(r.width, c.width) << c.size.ToString();
    EXPECT_EQ(r.height, c.height) << c.size.ToString();
}

// A smart banner takes the screen's full width and a height that grows with the screen: 32 at 400,
// 50 at 720 and 90 at 1080. An adaptive one goes by its width, with 50 at 320 and 90 at 1280. On
// very small windows the height is cut to the window's, as with 24 and 40 here. The last case uses
// a width near the top of the int range, where multiplying it as an int could overflow.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BannerSize,
    ::testing::Values(SizeCase{"SmartShortScreen", AdSize::SmartBanner(), 800, 400, 800, 32},
                      SizeCase{"SmartMidScreen", AdSize::SmartBanner(), 1280, 720, 1280, 50},
                      SizeCase{"SmartTallScreen", AdSize::SmartBanner(), 1920, 1080, 1920, 90},
                      SizeCase{"MediumRectangle", AdSize::MediumRectangle(), 1280, 720, 300, 250},
                      SizeCase{"AdaptiveFullWidth", AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth), 1280, 720, 1280, 90},
                      SizeCase{"Adaptive320", AdSize::LandscapeAnchoredAdaptive(320), 1280, 720, 320, 50},
                      SizeCase{"SmartTinyWindow", AdSize::SmartBanner(), 320, 24, 320, 24},
                      SizeCase{"AdaptiveShortWindow", AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth), 100, 40, 100, 40},
                      SizeCase{"AdaptiveHugeWidth", AdSize::LandscapeAnchoredAdaptive(2000000000), 2000000000, 720, 2000000000, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, HiddenBannersLeaveTheScreenAndComeBack) {
    auto banner = BannerView::Create(network(), "test/top", AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Top);
    banner->LoadAd({});
    // Hiding does not cancel the load. The banner still becomes loaded but stays off the screen
    // until Show is called.
    banner->Hide();  // hidden while loading
    PastLatency();
    EXPECT_TRUE(banner->loaded());
    EXPECT_TRUE(network().OnScreen().empty());
    banner->Show();
    EXPECT_EQ(network().OnScreen().size(), 1u);
    banner->Destroy();
    EXPECT_TRUE(network().OnScreen().empty());
}

TEST_F(AdNetworkTest, NativeAdsCarryTheirPartsAndTrackRegisteredObjects) {
    AdOutcome content;
    content.headline = "Fresh hay";
    content.callToAction = "Buy";
    content.advertiser = "Barn Co";
    // No images at all is a valid answer, which a consumer of native ads must be ready for; the
    // unit without a set outcome brings one.
    content.images = 0;
    network().SetOutcome("test/native-plain", content);

    std::shared_ptr<NativeAd> plain, pictured;
    auto load = [&](const char* id, std::shared_ptr<NativeAd>& into) {
        // The loader is local and goes away when the lambda returns, so both answers arrive after
        // the test has let go of it.
        auto loader = NativeAdLoader::Create(network(), id);
        loader->onNativeAdLoaded.Add([&into](const std::shared_ptr<NativeAd>& ad) { into = ad; });
        loader->LoadAd({});
    };
    load("test/native-plain", plain);
    load("test/native", pictured);
    PastLatency();
    ASSERT_TRUE(plain && pictured);

    EXPECT_TRUE(plain->images().empty());
    EXPECT_EQ(plain->headline(), "Fresh hay");
    EXPECT_EQ(plain->callToAction(), "Buy");
    EXPECT_EQ(plain->advertiser(), "Barn Co");
    EXPECT_EQ(plain->icon().width, 64);
    // Four bytes for each pixel: 64 x 64 x 4 = 16384.
    EXPECT_EQ(plain->icon().rgba.size(), 64u * 64u * 4u);
    EXPECT_FALSE(plain->adChoicesLogo().empty());
    ASSERT_EQ(pictured->images().size(), 1u);
    EXPECT_EQ(pictured->images()[0].rgba.size(), std::size_t(pictured->images()[0].width * pictured->images()[0].height * 4));
    EXPECT_FALSE(pictured->headline().empty());

    GameObject* icon = Create("Icon");
    GameObject* headline = Create("Headline");
    EXPECT_TRUE(plain->RegisterIconObject(icon));
    EXPECT_TRUE(plain->RegisterHeadlineObject(headline));
    // A null object is refused, and the list for that part stays empty.
    EXPECT_FALSE(plain->RegisterAdvertiserObject(nullptr));
    EXPECT_EQ(plain->registered(NativeAsset::Icon), std::vector<GameObject*>{icon});
    EXPECT_TRUE(plain->registered(NativeAsset::Advertiser).empty());
    Object::Destroy(headline);
    // The frame lets the destruction take effect. The registration is not withdrawn by the test;
    // the list leaves out the destroyed object by itself.
    Step();
    EXPECT_TRUE(plain->registered(NativeAsset::Headline).empty()) << "a destroyed object counts as absent";
}

TEST_F(AdNetworkTest, AppStateReportsFromAnyThreadArriveOnTheMainThread) {
    // Filled without a lock, which relies on the handler running on the main thread and not on the
    // one that reports.
    std::vector<std::pair<AppState, std::thread::id>> heard;
    network().appState().onStateChanged.Add([&](AppState s) { heard.emplace_back(s, std::this_thread::get_id()); });
    std::thread platform([&] {
        network().appState().Report(AppState::Background);
        network().appState().Report(AppState::Foreground);
    });
    // Joining first means that both reports have been made before the list is checked, so its
    // being empty shows that they are waiting and not merely late.
    platform.join();
    EXPECT_TRUE(heard.empty()) << "delivered at the start of a frame";
    Step();
    ASSERT_EQ(heard.size(), 2u);
    // Checks the order of arrival and also fixes the numbers behind the states: 0 for Background
    // and 1 for Foreground.
    EXPECT_EQ(static_cast<int>(heard[0].first), 0);
    EXPECT_EQ(static_cast<int>(heard[1].first), 1);
    EXPECT_EQ(AppStateName(heard[1].first), "Foreground");
    for (auto& [state, thread] : heard) EXPECT_EQ(thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace fh
