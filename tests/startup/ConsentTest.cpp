/*
 * Runs the consent screen through its paths: a fresh store, a stored answer, an answer given
 * outside the consent scene, and the privacy button. Pressing a button calls an operation of
 * UserConsentManager by name; the tests then read the stored keys, the panel, the ads log and the
 * active scene index while time is advanced in steps that straddle each delay.
 */
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "platform/core/FindObjects.h"
#include "platform/services/os/OSService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "startup/StoredKeys.h"
#include "startup/UserConsentManager.h"

using namespace fh;

namespace {

constexpr const char* kAdInit = "initialize(true)";

// The consent screen alone, in whichever scene the test puts it.
void BuildConsentScreen(Scene& s) {
    auto* consent = s.CreateGameObject("ConsentManager")->AddComponent<UserConsentManager>();
    GameObject* background = s.CreateGameObject("Background");
    GameObject* panel = s.CreateGameObject("TermsPanel");
    // Hidden at first, so a visible panel is the manager's own doing.
    panel->SetActive(false);
    auto bind = [&](const char* name, const char* op) {
        s.CreateGameObject(name, panel->transform())->AddComponent<Button>()->Bind(consent, op);
    };
    bind("Yes", "OnClickYes");
    bind("No", "OnClickNo");
    bind("Privacy", "OpenPrivacyPolicyLink");
    consent->TermsPanel = panel;
    consent->Background = background;
}

class ConsentTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine().RegisterScene(0, "Consent", BuildConsentScreen);
        RegisterMarkerScene(1, "Splash");
        // The same screen under another index, to show that the manager's behaviour depends on the
        // scene it is in.
        engine().RegisterScene(3, "Menu", BuildConsentScreen);
    }
    bool PanelShown() { return UI::Find("TermsPanel")->activeInHierarchy(); }
    bool AdServiceStarted() { return engine().log().Contains(kAdInit, "ads"); }
};

struct AnswerCase {
    const char* button;
    int consent;
};

class ConsentAnswerTest : public ConsentTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConsentAnswerTest, AnswerIsStoredThenAdsStartAfterOneSecondAndSceneOneFiveLater) {
    engine().LoadSceneNow(0);
    Step();
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(UI::Press(std::string("TermsPanel/") + GetParam().button));

    EXPECT_EQ(keys::userConsent.Get(), GetParam().consent);
    // A decline stores 0, which alone could be mistaken for the default of an unwritten key, so
    // existence is checked too.
    EXPECT_TRUE(keys::userConsent.Exists());
    EXPECT_EQ(keys::TermsShown.Get(), 1);
    EXPECT_FALSE(PanelShown());

    // Counted from the press, the checks fall at 0.95 s and 1.05 s around the one-second wait,
    // then at 5.90 s and 6.00 s around the scene change.
    Advance(0.95);
    EXPECT_FALSE(AdServiceStarted());
    Advance(0.1);
    EXPECT_TRUE(AdServiceStarted()) << "started with consent = true whatever the answer";
    Advance(4.85);
    EXPECT_EQ(ActiveIndex(), 0);
    Advance(0.1);
    EXPECT_EQ(ActiveIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentAnswerTest, ::testing::Values(AnswerCase{"Yes", 1}, AnswerCase{"No", 0}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(ConsentTest, FreshStoreWaitsOnThePanel) {
    engine().LoadSceneNow(0);
    // Far beyond the nine seconds a returning user waits, so no timer is running behind the panel.
    Advance(30);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_FALSE(AdServiceStarted());
}

TEST_F(ConsentTest, ReturningUserGoesOnAfterFourSecondsThenFive) {
    keys::TermsShown.Set(1);
    engine().LoadSceneNow(0);
    Step();
    EXPECT_FALSE(PanelShown());
    // The checks fall at about 3.9 s and 4.1 s around the ad start, then at 8.9 s and 9.1 s around
    // the scene change, which is due at 4 + 5 = 9 s.
    Advance(3.9);
    EXPECT_FALSE(AdServiceStarted());
    Advance(0.2);
    EXPECT_TRUE(AdServiceStarted());
    Advance(4.8);
    EXPECT_EQ(ActiveIndex(), 0);
    Advance(0.2);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(ConsentTest, OutsideTheConsentSceneOnlyRecordsTheAnswer) {
    engine().LoadSceneNow(3);
    Step();
    EXPECT_FALSE(UI::Find("Background")->activeSelf());
    // The panel is not shown there; its button is pressed the way a scene would bind it.
    FindObjectOfType<UserConsentManager>()->OnClickYes();
    EXPECT_EQ(keys::userConsent.Get(), 1);
    EXPECT_EQ(keys::TermsShown.Get(), 1);
    // Longer than both the six seconds after an answer and the nine of a returning user, so
    // neither sequence can still be under way.
    Advance(10);
    EXPECT_EQ(ActiveIndex(), 3);
    EXPECT_FALSE(AdServiceStarted());
}

TEST_F(ConsentTest, PrivacyButtonOpensThePolicyPage) {
    engine().LoadSceneNow(0);
    Step();
    ASSERT_TRUE(UI::Press("TermsPanel/Privacy"));
    const auto& opened = engine().GetService<OSService>()->openedUrls();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], UserConsentManager::kPrivacyPolicyAddress);
    EXPECT_TRUE(PanelShown()) << "reading the policy is no answer";
}

}  // namespace
