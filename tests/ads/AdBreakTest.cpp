#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "ads/AdManager.h"
#include "ads/InGameAdTimer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

using namespace fh;

namespace {

// A level's ad-break controller without an ad service: a break ends in the no-ad window.
class AdBreakTest : public test::HeadlessFixture {
protected:
    AdManager* MakeBreaks() {
        GameObject* go = Create("AdManager");
        auto* breaks = go->AddComponent<AdManager>();
        breaks->RemoteInterval = [this] { return remote; };
        breaks->LevelControllerExists = [] { return true; };
        breaks->ActivePlayerBody = [this] { return body; };
        breaks->WaitingForAdWindow = Create("Waiting");
        breaks->WaitingForAdWindow->SetActive(false);
        breaks->NoAdToDisplayWindow = Create("NoAd");
        breaks->NoAdToDisplayWindow->SetActive(false);
        breaks->timeText = Create("TimeText")->AddComponent<Text>();
        return breaks;
    }
    void SetUp() override {
        HeadlessFixture::SetUp();
        body = Create("Truck")->AddComponent<Rigidbody>();
    }
    bool Waiting(AdManager* b) { return b->WaitingForAdWindow->activeSelf(); }

    float remote = 30;
    Rigidbody* body = nullptr;
};

TEST_F(AdBreakTest, BreakComesAfterTheRemoteIntervalOfUnpausedPlayAndCountsDownInRealTime) {
    AdManager* breaks = MakeBreaks();
    Step();
    Advance(15);
    Time::set_timeScale(0);  // a pause of 20 s holds the countdown
    Advance(20);
    Time::set_timeScale(1);
    Advance(14.5);
    EXPECT_FALSE(Waiting(breaks));
    Advance(0.6);
    ASSERT_TRUE(Waiting(breaks));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(breaks->timeText->text(), "SHOWING AD IN : 3");
    Time::set_timeScale(0);  // the countdown itself waits in real time
    Advance(1.05);
    EXPECT_EQ(breaks->timeText->text(), "SHOWING AD IN : 2");
    Advance(2.3);
    // No interstitial: the no-ad window, and this scene forces no further break.
    EXPECT_FALSE(Waiting(breaks));
    EXPECT_TRUE(breaks->NoAdToDisplayWindow->activeSelf());
    breaks->NoAdsToDisplayBack();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(body->isKinematic());
    Advance(40);
    EXPECT_FALSE(Waiting(breaks));
}

TEST_F(AdBreakTest, IntervalIsTakenOncePerProcessAndCarriesIntoTheNextLevelScene) {
    remote = 120;  // the designer's record: the fetch has not completed yet
    AdManager* first = MakeBreaks();
    Step();
    EXPECT_FLOAT_EQ(AdManager::TimeToDisplayAd().get(), 120 - Time::deltaTime());
    remote = 30;  // the fetched value comes later; the running interval keeps counting
    Advance(110);
    Object::Destroy(first->gameObject());
    Step();
    AdManager* second = MakeBreaks();
    Advance(9.5);
    EXPECT_FALSE(Waiting(second));
    Advance(0.6);
    EXPECT_TRUE(Waiting(second));
    // A tap after the ad restarts the interval from the remote value now held.
    second->TapToContinue();
    EXPECT_FALSE(Waiting(second));
    EXPECT_FLOAT_EQ(AdManager::TimeToDisplayAd().get(), 30);

    Restart();
    EXPECT_FALSE(AdManager::LoadTimer().get());
    EXPECT_FLOAT_EQ(AdManager::TimeToDisplayAd().get(), 0);
}

TEST_F(AdBreakTest, StartFlipsTheStoredAlternationFlag) {
    PlayerPrefs::SetInt("AlternateAd", 1);
    AdManager* breaks = MakeBreaks();
    Step();
    EXPECT_TRUE(breaks->AlternateAd);
    EXPECT_EQ(PlayerPrefs::GetInt("AlternateAd", -1), 0);
}

TEST_F(AdBreakTest, CommercialBreakHoldsTheGameWithoutAnAdUntilTheWindowIsClosed) {
    auto* timer = Create("Timer")->AddComponent<InGameAdTimer>();
    timer->AdTime = 5;
    timer->LoadingAdScreen = Create("Loading");
    timer->LoadingAdScreen->SetActive(false);
    timer->NoAdWindow = Create("NoAd");
    timer->NoAdWindow->SetActive(false);
    Step();
    Advance(5.1);
    EXPECT_TRUE(timer->AdCalled);
    EXPECT_TRUE(timer->LoadingAdScreen->activeSelf());
    Advance(1.05);
    EXPECT_FALSE(timer->LoadingAdScreen->activeSelf());
    EXPECT_TRUE(timer->NoAdWindow->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    timer->NoAdToDisplayWindowBack();
    EXPECT_EQ(Time::timeScale(), 1);
    Advance(10);
    EXPECT_TRUE(timer->AdCalled);  // stopped until reset
    timer->ResetAdTimer();
    EXPECT_FLOAT_EQ(timer->AdTime, 5);
}

}  // namespace
