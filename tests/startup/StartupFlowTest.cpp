/*
 * Plays the start of the game with its real scenes: consent, splash, and the move to the intro,
 * plus one run that goes on to the menu. Restart stands for quitting and launching again, with the
 * stored keys carried over, so the tests can compare a first launch, a returning player and an
 * updated version.
 */
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/menu/MenuPaths.h"
#include "content/startup/StartupScenes.h"
#include "platform/core/Version.h"
#include "platform/services/os/OS.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "startup/SplashScript.h"
#include "startup/StoredKeys.h"

using namespace fh;

namespace {

// The game's own first two scenes, from launch to the splash's load of the intro.
class StartupFlowTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        Register();
    }
    void Register() {
        content::RegisterStartupScenes(engine());
        RegisterMarkerScene(scenes::kIntro, scenes::kIntroName);
    }
    // Registers the scenes again because a test may have restarted the engine since SetUp; the one
    // step lets the first scene start.
    void Launch() {
        Register();
        engine().LoadSceneNow(scenes::kConsent);
        Step();
    }
    bool PanelShown() {
        // The button is gone once another scene is active, so a missing object counts as not
        // shown.
        GameObject* accept = UI::Find(content::kConsentAcceptPath);
        return accept && accept->activeInHierarchy();
    }
};

TEST_F(StartupFlowTest, FirstLaunchAcceptsThenSplashThenLoadsTheIntro) {
    Launch();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(keys::FirstTimeInitialize.Get(), 1);
    EXPECT_TRUE(OS::screenAwake());
    ASSERT_TRUE(UI::Press(content::kConsentAcceptPath));
    // The consent scene leaves 1 + 5 = 6 s after the answer and the splash 7 s after that; each
    // advance goes 0.1 s beyond.
    Advance(6.1);
    ASSERT_EQ(ActiveIndex(), scenes::kSplash);
    Advance(7.1);
    EXPECT_EQ(ActiveIndex(), scenes::kIntro);
    EXPECT_EQ(keys::userConsent.Get(), 1);
}

TEST_F(StartupFlowTest, WithoutAnAnswerTheGameWaitsOnTheConsentPanel) {
    Launch();
    Advance(20);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(ActiveIndex(), scenes::kConsent);
}

TEST_F(StartupFlowTest, ReturningPlayerReachesTheSplashAfterNineSeconds) {
    Launch();
    ASSERT_TRUE(UI::Press(content::kConsentDeclinePath));
    Restart();
    Launch();
    EXPECT_FALSE(PanelShown());
    // The change is due at 4 + 5 = 9 s: 8.8 s is just short of it and 9.1 s just past.
    Advance(8.8);
    EXPECT_EQ(ActiveIndex(), scenes::kConsent);
    Advance(0.3);
    EXPECT_EQ(ActiveIndex(), scenes::kSplash);
    EXPECT_EQ(keys::userConsent.Get(), 0);
}

TEST_F(StartupFlowTest, NewVersionAsksForConsentAgain) {
    keys::CurrentVersion.Set("0.0.1");
    // With the terms marked as shown the panel would normally stay hidden, so its return here
    // comes from the version change.
    keys::TermsShown.Set(1);
    keys::userConsent.Set(1);
    Restart();
    Launch();
    EXPECT_TRUE(Logged("Game Updated"));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(keys::CurrentVersion.Get(), kProjectVersion);
}

TEST_F(StartupFlowTest, FirstSceneReportsTheStartAndLogsIn) {
    Launch();
    Step(2);
    auto events = TraceLines("analytics");
    ASSERT_GE(events.size(), 2u);
    // The consent scene itself logs this name, and it must come first; the login may be at any
    // later place.
    EXPECT_EQ(events[0], "SplashScreen");
    EXPECT_NE(std::find(events.begin(), events.end(), "login"), events.end());
}

// Every scene the game registers, from launch to the menu.
class GameScenesTest : public test::StartupFixture {};

TEST_F(GameScenesTest, AnAcceptedConsentLeadsThroughSplashAndIntroToTheMenuAndItsWallet) {
    content::RegisterScenes(engine());
    engine().LoadSceneNow(scenes::kConsent);
    Step();
    keys::Coins.Set(420);  // after the first-run wipe of the consent scene
    ASSERT_TRUE(UI::Press(content::kConsentAcceptPath));
    Advance(6.1);
    ASSERT_EQ(ActiveIndex(), scenes::kSplash);
    Advance(7.1);
    // The intro's length is not fixed here, so frames are stepped until the menu is active.
    ASSERT_TRUE(StepUntil([] { return ActiveIndex() == scenes::kMenu; })) << "the intro goes on to the menu";
    GameObject* coins = UI::Find(content::menu::kCoinsTextPath);
    ASSERT_NE(coins, nullptr);
    // The 420 written to the store during the consent scene must arrive in the menu's own text.
    EXPECT_EQ(coins->GetComponent<Text>()->text(), "420");
}

}  // namespace
