/*
 * Covers the app-open slot, the native ad panel and the component that hides the banner while a
 * window is shown. Objects are wired while inactive where enabling them starts work, then
 * activated, and time is advanced until the network has answered. Foreground changes, ad clicks
 * and outcomes are fed in through the network, and the results are read from its records, the
 * widgets and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/AppOpen.h"
#include "ads/BAnnershowhide.h"
#include "ads/BannerAd.h"
#include "ads/NativeAdPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/NativeAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UI.h"
#include "platform/ui/Text.h"

using namespace fh;

namespace {

class AppOpenNativeBannerTest : public test::HeadlessFixture {
protected:
    AdNetwork& network() { return *engine().GetService<AdNetwork>(); }
    std::size_t Requests(AdFormat format) {
        std::size_t n = 0;
        for (const auto& r : network().requests()) n += r.format == format;
        return n;
    }
    // The first id fails and the second fills, so each load has to walk the list. AdsBg starts
    // hidden, which makes its later activation the slot's doing.
    AppOpen* MakeAppOpen(bool onFocus) {
        auto* ads = Create("AdsManager")->AddComponent<AdsManagerWrapper>();
        ads->AdsBg = Create("AdsBg");
        ads->AdsBg->SetActive(false);
        auto* slot = Create("AppOpen")->AddComponent<AppOpen>();
        slot->AdUnitID = {"bad/open", "test/open"};
        slot->OnFocus = onFocus;
        ads->_appOpen = slot;
        Step();
        return slot;
    }
};

TEST_F(AppOpenNativeBannerTest, AppOpenShowsOnForegroundOnlyWhenSwitchedOn) {
    for (bool onFocus : {true, false}) {
        SCOPED_TRACE(onFocus);
        // A new engine for each value, so that no ad, log line or service from the first pass
        // reaches the second.
        Restart();
        AppOpen* slot = MakeAppOpen(onFocus);
        slot->LoadAd();
        Advance(1.5);  // the first id fails, the second fills
        ASSERT_TRUE(slot->IsAdAvailable());
        network().appState().Report(AppState::Background);
        network().appState().Report(AppState::Foreground);
        Step();
        // The expected value is the switch itself: shown and logged when true, neither when false.
        EXPECT_EQ(network().FullScreenAd().has_value(), onFocus);
        EXPECT_EQ(Logged("AdsManagerOpen Ad Showed"), onFocus);
        if (!onFocus) continue;
        EXPECT_TRUE(AdsManagerWrapper::Instance()->AdsBg->activeSelf());
        EXPECT_EQ(network().requests().back().adUnitId, "bad/open");  // the next load starts from the first id
        // The backdrop stays up for about a second after the show begins and is gone by now.
        Advance(1.1);
        EXPECT_FALSE(AdsManagerWrapper::Instance()->AdsBg->activeSelf());
    }
}

TEST_F(AppOpenNativeBannerTest, ForegroundWhileTheFirstLoadRunsShowsNothingAndLoadsNoMore) {
    AppOpen* slot = MakeAppOpen(true);
    slot->LoadAd();
    network().appState().Report(AppState::Foreground);
    Step();
    EXPECT_FALSE(network().FullScreenAd());
    // The one request is LoadAd's own; coming to the foreground must not start a second load
    // beside it.
    EXPECT_EQ(Requests(AdFormat::AppOpen), 1u);
}

struct NativeFixture : AppOpenNativeBannerTest {
    NativeAdPanel* MakePanel(std::vector<std::string> ids) {
        GameObject* go = Create("NativeAd");
        // Kept inactive because enabling the panel sends its request, which needs the ids and
        // widgets set first.
        go->SetActive(false);
        auto* panel = go->AddComponent<NativeAdPanel>();
        panel->ids = std::move(ids);
        panel->BodyImage = Create("Body")->AddComponent<RawImage>();
        // A known value, so a test can tell an untouched body picture from a replaced one.
        panel->BodyImage->set_texture("earlier picture");
        panel->adIcon = Create("Icon")->AddComponent<RawImage>();
        panel->adChoices = Create("Choices")->AddComponent<RawImage>();
        panel->adHeadline = Create("Headline")->AddComponent<Text>();
        panel->adCallToAction = Create("Cta")->AddComponent<Text>();
        panel->adAdvertiser = Create("Advertiser")->AddComponent<Text>();
        return panel;
    }
};

TEST_F(NativeFixture, ANativeAdWithoutPicturesKeepsTheBodyAndSetsTheRest) {
    AdOutcome outcome;
    // Only the body pictures are left out; the icon still arrives and is checked separately.
    outcome.images = 0;
    outcome.headline = "Fresh eggs";
    outcome.callToAction = "Order";
    outcome.advertiser = "Hen House";
    network().SetOutcome("test/native", outcome);
    NativeAdPanel* panel = MakePanel({"test/native"});
    panel->gameObject()->SetActive(true);
    Advance(1);
    ASSERT_TRUE(panel->IsLoaded);
    EXPECT_EQ(panel->BodyImage->texture(), "earlier picture");
    EXPECT_EQ(panel->adHeadline->text(), "Fresh eggs");
    EXPECT_EQ(panel->adCallToAction->text(), "Order");
    EXPECT_EQ(panel->adAdvertiser->text(), "Hen House");
    EXPECT_FALSE(panel->adIcon->texture().empty());
    // With no picture to show, no object may be registered as the ad's image, while the advertiser
    // text is registered once.
    EXPECT_TRUE(panel->adNative->registered(NativeAsset::Image).empty());
    EXPECT_EQ(panel->adNative->registered(NativeAsset::Advertiser).size(), 1u);
    // Hidden, it asks for a fresh ad at once.
    std::size_t before = Requests(AdFormat::Native);
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(panel->IsLoaded);
    EXPECT_EQ(Requests(AdFormat::Native), before + 1);
}

TEST_F(NativeFixture, TheCallToActionsButtonClicksTheShownAdOnceNextFrameAndAStaleAdNoMore) {
    NativeAdPanel* panel = MakePanel({"test/native"});
    // Bound to the method by name, so pressing the button goes through the UI and not through a
    // direct call.
    panel->adCallToAction->gameObject()->AddComponent<Button>()->Bind(panel, "ClickCallToAction");
    auto clicks = [&] {
        int n = 0;
        for (const auto& line : LogLines()) n += line.find("AdsManagerNativeAd Clicked") != std::string::npos;
        return n;
    };
    panel->gameObject()->SetActive(true);
    // With no ad loaded the click must neither fail nor be kept for the ad that loads next; the
    // count is still 0 afterwards.
    panel->ClickCallToAction();  // nothing loaded yet
    Advance(1);
    ASSERT_TRUE(panel->IsLoaded);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(network().ClickNative(panel->adNative, Create("Stranger")));  // not one of the ad's objects
    ASSERT_TRUE(UI::Press("Cta"));
    EXPECT_EQ(clicks(), 0) << "the click is heard at the start of a later frame";
    Step(2);
    EXPECT_EQ(clicks(), 1);

    // Shared ownership keeps the replaced ad alive, so that it can still be clicked below.
    std::shared_ptr<NativeAd> old = panel->adNative;
    panel->RequestNaiveWithBtn();
    Advance(1);
    ASSERT_NE(panel->adNative, old);
    // The network accepts this click, since the object was registered with the old ad too. The
    // panel is what must ignore it, so the count stays at 1.
    EXPECT_TRUE(network().ClickNative(old, panel->adCallToAction->gameObject()));
    Step(2);
    EXPECT_EQ(clicks(), 1) << "the replaced ad is no longer this panel's";
}

TEST_F(NativeFixture, ThreeFailingIdsShowTheErrorAndTheNextRequestUsesTheLast) {
    NativeAdPanel* panel = MakePanel({"bad/1", "bad/2", "bad/3"});
    panel->gameObject()->SetActive(true);
    Advance(2);
    // A search from position 0 that returns 0 is a prefix test; the next check requires a reason
    // after the prefix.
    EXPECT_EQ(panel->adHeadline->text().rfind("Native ad failed to load: ", 0), 0u);
    EXPECT_GT(panel->adHeadline->text().size(), std::string("Native ad failed to load: ").size());
    // The failed walk stops at the last id and Requestnative uses that position again, while
    // RequestNaiveWithBtn moves on first and wraps from the third id to the first.
    panel->Requestnative();
    EXPECT_EQ(network().requests().back().adUnitId, "bad/3");
    panel->RequestNaiveWithBtn();  // past the last id, back to the first
    EXPECT_EQ(network().requests().back().adUnitId, "bad/1");
}

TEST_F(AppOpenNativeBannerTest, TheBannerGoesWhileAGuardedWindowIsShownAndComesBackAtTheTop) {
    auto* ads = Create("AdsManager")->AddComponent<AdsManagerWrapper>();
    auto* banner = Create("Banner")->AddComponent<BannerAd>();
    banner->AdUnitID = {"test/banner"};
    ads->_banner = banner;
    GameObject* window = Create("Window");
    window->SetActive(false);
    // Added while the window is inactive, so the banner is hidden by showing the window and not by
    // building it.
    window->AddComponent<BAnnershowhide>();
    Step();
    // The service is not initialised in this test; the banner is requested and shown without that.
    ads->ShowSmartBanner();
    Advance(1);
    ASSERT_EQ(network().OnScreen().size(), 1u);

    window->SetActive(true);
    Step();
    EXPECT_TRUE(network().OnScreen().empty());
    // Closing the window is enough to bring the banner back, with no further call to the service.
    window->SetActive(false);
    Advance(1);
    auto shown = network().OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rect.y, 0);
    EXPECT_EQ(shown[0].rect.width, network().screenWidth());  // adaptive at full width
}

}  // namespace
