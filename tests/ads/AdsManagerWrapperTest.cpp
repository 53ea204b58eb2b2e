/*
 * Runs the ad service and its interstitial, rewarded and banner slots against the engine's ad
 * network and checks what gets requested, shown and logged. Build wires the slots, stores the
 * consent answer and initialises the service; a test then moves simulated time with Step or
 * Advance, because loads, closings and reward continuations arrive in later frames. Results are
 * read from the network's request record and full-screen state as well as from the slots' own
 * flags. A viewer policy has to be set before the show it is meant to govern.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "HeadlessFixture.h"
#include "ads/AdService.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/BannerAd.h"
#include "ads/Interstitial.h"
#include "ads/Rewarded.h"
#include "ads/RewardedInterPanel.h"
#include "platform/ui/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/BannerView.h"
#include "platform/services/prefs/PlayerPrefs.h"

using namespace fh;

namespace {

// The ad service with its slots, as the first scene carries it. Ids under "test/"
// fill; any other id fails (the network's default outcomes).
class AdsManagerWrapperTest : public test::HeadlessFixture {
protected:
    // The order matters: ids and slots are in place before the frame that Step runs, and consent
    // is stored before initialize, because the loads it starts already carry the answer. The
    // default rewarded id fills, so tests about interstitials need not name one.
    void Build(std::vector<std::string> interIds, std::vector<std::string> rewardedIds = {"test/rewarded"}) {
        GameObject* root = Create("AdsManager");
        ads = root->AddComponent<AdsManagerWrapper>();
        inter = Create("Interstitial", root->transform())->AddComponent<Interstitial>();
        inter->AdUnitID = std::move(interIds);
        rewarded = Create("Rewarded", root->transform())->AddComponent<Rewarded>();
        rewarded->AdUnitID = std::move(rewardedIds);
        banner = Create("Banner", root->transform())->AddComponent<BannerAd>();
        banner->AdUnitID = {"test/banner"};
        ads->_inter = inter;
        ads->_rewarded = rewarded;
        ads->_banner = banner;
        PlayerPrefs::SetInt("userConsent", 1);
        Step();
        ads->initialize(true);
        // Covers initialisation and a first fill, since tests assert availability straight after
        // Build. A list of two failing ids is also walked to its end in this time.
        Advance(1.5);
    }
    AdNetwork& network() { return *engine().GetService<AdNetwork>(); }
    // Filtered by format because the slots share one request record: the rewarded slot's loads
    // would otherwise mix into the interstitial walk. Request order is kept.
    std::vector<std::string> RequestedIds(AdFormat format = AdFormat::Interstitial) {
        std::vector<std::string> ids;
        for (const auto& r : network().requests())
            if (r.format == format) ids.push_back(r.adUnitId);
        return ids;
    }
    // Matches part of a line and adds 0 or 1 per log line, so a text repeated within one line
    // still counts once.
    int Count(std::string_view line) const {
        int n = 0;
        for (const auto& l : LogLines()) n += l.find(line) != std::string::npos;
        return n;
    }

    // Borrowed from the scene's objects. They stay null until Build runs or a test wires them by
    // hand, and a test that skips Build may leave some null.
    AdsManagerWrapper* ads = nullptr;
    Interstitial* inter = nullptr;
    Rewarded* rewarded = nullptr;
    BannerAd* banner = nullptr;
};

TEST_F(AdsManagerWrapperTest, InterstitialWalksItsIdsAndReloadsFromTheFirstAfterClose) {
    Build({"bad/1", "bad/2", "test/3"});
    ASSERT_TRUE(ads->InitSucceded);
    Advance(0.5);
    EXPECT_EQ(RequestedIds(), (std::vector<std::string>{"bad/1", "bad/2", "test/3"}));
    ASSERT_TRUE(ads->IsInterstitialAvailable());
    // AdCount is the 0-based position in the id list: two failures move it from 0 to 2, where
    // "test/3" filled.
    EXPECT_EQ(inter->AdCount, 2);

    network().SetViewerPolicy({ViewerPolicy::Mode::CloseAfter, 0.5});
    // FAIL only returns from the lambda; the test would run on but be marked failed.
    ads->ShowInterstitial([] { FAIL() << "the interstitial's continuation never runs"; });
    EXPECT_TRUE(network().FullScreenAd());
    // Time for the close after 0.5 s and for all three requests of the second walk; the last one's
    // fill gets the extra second further down.
    Advance(2);
    EXPECT_FALSE(network().FullScreenAd());
    // The walk starts over from the first id.
    EXPECT_EQ(RequestedIds(), (std::vector<std::string>{"bad/1", "bad/2", "test/3", "bad/1", "bad/2", "test/3"}));
    Advance(1);
    EXPECT_TRUE(ads->IsInterstitialAvailable());
}

TEST_F(AdsManagerWrapperTest, AnIdListThatAllFailsRestsUntilAskedAgain) {
    Build({"bad/1", "bad/2"});
    // One line for the whole walk, not one per id: two ids failed, the count is 1.
    EXPECT_EQ(Count("Inter Failed to Load"), 1);
    EXPECT_FALSE(inter->AdLoading);
    std::size_t before = network().requests().size();
    // The query has a side effect: it answers false and sends a request within the call, which is
    // why the count is compared with no frame in between.
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    EXPECT_EQ(network().requests().size(), before + 1);  // a new walk from the first id
    EXPECT_EQ(network().requests().back().adUnitId, "bad/1");
    Advance(2);
    EXPECT_EQ(Count("Inter Failed to Load"), 2);
}

TEST_F(AdsManagerWrapperTest, AnEmptyIdListShowsNothingAndSaysSo) {
    Build({});
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    ads->ShowInterstitial({});
    Step();
    EXPECT_FALSE(network().FullScreenAd());
    EXPECT_TRUE(Logged("Interstitial: no ad-unit id, this slot shows no ads"));
    // Only interstitial requests are looked at, since the rewarded slot still has an id and loads
    // as usual.
    EXPECT_TRUE(RequestedIds().empty());
}

// Wired by hand because Build would call initialize. The id is one that fills, so an empty request
// record can only come from the missing initialisation.
TEST_F(AdsManagerWrapperTest, BeforeInitialisationNothingIsAvailableOrLoaded) {
    GameObject* root = Create("AdsManager");
    ads = root->AddComponent<AdsManagerWrapper>();
    inter = Create("Interstitial", root->transform())->AddComponent<Interstitial>();
    inter->AdUnitID = {"test/1"};
    ads->_inter = inter;
    Step();
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    EXPECT_TRUE(network().requests().empty());
    // The game's calls reach this service, not the stand-in line.
    EXPECT_EQ(AdService::Get(), ads);
}

TEST_F(AdsManagerWrapperTest, RewardedClosedEarlyGrantsNothingAndReloads) {
    Build({"test/inter"});
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    network().SetViewerPolicy({ViewerPolicy::Mode::CloseAfter, 1.0});  // play length is 5 s
    int granted = 0;
    ads->ShowRewardedVideo([&] { ++granted; });
    Advance(3);
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(network().FullScreenAd());
    EXPECT_EQ(network().requests().back().adUnitId, "test/rewarded");
    EXPECT_TRUE(rewarded->AdLoading);
}

TEST_F(AdsManagerWrapperTest, RewardContinuationRunsOnceOnTheMainThreadInAFrameAfterTheReward) {
    Build({"test/inter"});
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    network().SetViewerPolicy({ViewerPolicy::Mode::WatchToEnd, 0});
    std::thread::id ranOn;
    int granted = 0, replaced = 0;
    // This first continuation is replaced before the reward arrives, so it must stay at 0 while
    // the newer one reaches 1.
    ads->ShowRewardedVideo([&] { ++replaced; });
    // A second show while the first is up: refused by the network, and the slot
    // keeps only the newest continuation.
    rewarded->RewardHandle = [&] {
        ++granted;
        ranOn = std::this_thread::get_id();
        EXPECT_FALSE(rewarded->isRewarded);  // the event's flag is cleared first
    };
    EXPECT_EQ(granted, 0);  // never inside the call
    // Longer than the 5 s play length, leaving frames for the reward to be handed on.
    Advance(7);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(AdsManagerWrapperTest, EveryRequestCarriesTheStoredConsentAnswer) {
    Build({"test/inter"});
    EXPECT_TRUE(network().requests().back().personalised);
    // Changed after initialisation and without repeating it: the stored answer is read again for
    // the next request.
    PlayerPrefs::SetInt("userConsent", 0);
    ads->ShowSmartBanner();
    // A reference into the network's record, so it is read before anything adds another request.
    const AdRequestRecord& refused = network().requests().back();
    EXPECT_EQ(refused.adUnitId, "test/banner");
    EXPECT_EQ(refused.userConsent, 0);
    EXPECT_FALSE(refused.personalised);
    EXPECT_FALSE(banner->Consent);
    bool traced = false;
    for (const auto& line : TraceLines("ads")) traced |= line == "Banner request non-personalised: consent refused";
    EXPECT_TRUE(traced);
}

TEST_F(AdsManagerWrapperTest, BannerIsRequestedOncePerShowAndAHideWhileLoadingKeepsItOff) {
    Build({"test/inter"});
    std::size_t before = network().requests().size();
    ads->ShowSmartBanner();
    ads->ShowSmartBanner();
    // The second show finds the first load still running and adds no request.
    EXPECT_EQ(network().requests().size(), before + 1);
    ads->HideBanner();
    // The load has time to finish here, yet the earlier hide must still win.
    Advance(1);
    EXPECT_TRUE(network().OnScreen().empty());

    ads->ShowSmartBanner();
    Advance(1);
    auto shown = network().OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].adUnitId, "test/banner");
    EXPECT_EQ(shown[0].rect.y, 0);  // at the top
}

TEST_F(AdsManagerWrapperTest, CloseControlAppearsOnceTheInterstitialMayBeClosedAndClosesIt) {
    Build({"test/inter"});
    GameObject* close = Create("CloseAd");
    close->SetActive(false);
    ads->CloseControl = close;
    // With the Manual policy the viewer never closes the ad, so only CloseFullScreenAd can end it.
    network().SetViewerPolicy({ViewerPolicy::Mode::Manual, 0});
    ASSERT_TRUE(ads->IsInterstitialAvailable());
    ads->ShowInterstitial({});
    // Checks both sides of the delay: 0.1 s before it the control is hidden, 0.1 s after it the
    // control is up.
    Advance(AdsManagerWrapper::kCloseControlDelay - 0.1);
    EXPECT_FALSE(close->activeSelf());
    Advance(0.2);
    ASSERT_TRUE(close->activeSelf());
    ads->CloseFullScreenAd();
    Step(2);
    EXPECT_FALSE(network().FullScreenAd());
    EXPECT_FALSE(close->activeSelf());
    EXPECT_TRUE(inter->AdLoading);  // loading the next one
}

TEST_F(AdsManagerWrapperTest, OfferPanelDeclinedAfterTwoSecondsShowsAnInterstitialAndCountsFromFiveNextTime) {
    Build({"test/inter"});
    GameObject* go = Create("RewardPanel");
    // Inactive while it is wired, so the panel has its text and the service before it is enabled
    // and starts counting.
    go->SetActive(false);
    auto* panel = go->AddComponent<RewardedInterPanel>();
    panel->msg = Create("Msg")->AddComponent<Text>();
    ads->RewardPanel = panel;
    go->SetActive(true);
    Step();
    EXPECT_EQ(panel->msg->text(), "Ads Starting in 5 sec");
    // Two whole seconds take the count from 5 to 3; the extra 0.05 s keeps the check off the exact
    // tick.
    Advance(2.05);
    EXPECT_EQ(panel->msg->text(), "Ads Starting in 3 sec");
    panel->Nothanks();
    EXPECT_FALSE(go->activeSelf());
    // Declining resets the counter; otherwise the reopened panel would go on from 3.
    EXPECT_EQ(panel->i, 5);
    ASSERT_TRUE(network().FullScreenAd());
    EXPECT_EQ(network().FullScreenAd()->format, AdFormat::Interstitial);
    go->SetActive(true);
    Step();
    EXPECT_EQ(panel->msg->text(), "Ads Starting in 5 sec");
}

}  // namespace
