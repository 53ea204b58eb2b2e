/*
 * Checks the static AdService calls with no service registered, with one registered, and after its
 * object or the whole engine is gone. A recording component stands in as the service and lists the
 * calls in order, so a test can compare the whole sequence at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "ads/AdService.h"
#include "platform/core/Behaviour.h"

using namespace fh;

namespace {

// Stands where the ad service component will: records what reaches it.
struct RecordingAdService : Behaviour, IAdService {
    std::vector<std::string> calls;
    // True by default, because the answer without a service is false: a true result must have come
    // from this object.
    bool rewardedReady = true;
    void initialize(bool agree) override { calls.push_back(agree ? "initialize(true)" : "initialize(false)"); }
    void ShowSmartBanner() override { calls.push_back("ShowSmartBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    // Not recorded in calls, so the expected list leaves this query out.
    bool IsRewardedVideoAvailable() override { return rewardedReady; }
    void ShowRewardedVideo(std::function<void()> onReward) override {
        calls.push_back("ShowRewardedVideo");
        // The reward is given inside the call, so a test can check it without stepping a frame.
        onReward();
    }
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(std::function<void()>) override { calls.push_back("ShowInterstitial"); }
};

class AdServiceTest : public test::HeadlessFixture {};

TEST_F(AdServiceTest, WithoutAnAdServiceCallsAreTracedAndNothingIsGranted) {
    bool rewarded = false;
    AdService::initialize(true);
    AdService::ShowSmartBanner();
    EXPECT_FALSE(AdService::IsRewardedVideoAvailable());
    AdService::ShowRewardedVideo([&] { rewarded = true; });
    // A few frames pass first, so a reward granted late would be noticed too.
    Step(3);
    EXPECT_FALSE(rewarded);
    auto lines = TraceLines("ads");
    // Four calls were made above, counting the availability query, and four lines are expected.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "initialize(true): no ad service, nothing shown");
    EXPECT_EQ(lines[1], "ShowSmartBanner: no ad service, nothing shown");
}

TEST_F(AdServiceTest, RegisteredServiceGetsTheCallsUntilItsObjectIsDestroyed) {
    auto* service = Create("AdsManager")->AddComponent<RecordingAdService>();
    // The recorder is both the component and the service, so the same object is passed for both
    // parameters.
    AdService::Register(*service, *service);
    bool rewarded = false;
    AdService::initialize(true);
    AdService::ShowSmartBanner();
    AdService::HideBanner();
    ASSERT_TRUE(AdService::IsRewardedVideoAvailable());
    AdService::ShowRewardedVideo([&] { rewarded = true; });
    EXPECT_EQ(service->calls, (std::vector<std::string>{"initialize(true)", "ShowSmartBanner", "HideBanner",
                                                        "ShowRewardedVideo"}));
    EXPECT_TRUE(rewarded);

    Object::Destroy(service->gameObject());
    // Destruction takes effect with the frame, so the step must come before the checks.
    Step();
    EXPECT_EQ(AdService::Get(), nullptr);
    EXPECT_FALSE(AdService::IsRewardedVideoAvailable());
}

TEST_F(AdServiceTest, RegistrationEndsWithTheEngine) {
    auto* service = Create("AdsManager")->AddComponent<RecordingAdService>();
    AdService::Register(*service, *service);
    // The service's object is not destroyed by the test itself, so it is the restart that has to
    // end the registration.
    Restart();
    EXPECT_EQ(AdService::Get(), nullptr);
}

}  // namespace
