/*
 * Checks the coin balance as it passes between the stored key, the scene's EconomyManager and the
 * text that shows it. Each scene builds its own manager, so the balance is carried from one to the
 * next by keys::Coins, and tests set that key before loading a scene. AddCoinsByVideoFix pays its
 * prize when its object is shown, through the manager, which must exist by then.
 */
#include <gtest/gtest.h>

#include <limits>

#include "StartupTestSupport.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "startup/AddCoinsByVideoFix.h"
#include "startup/EconomyManager.h"
#include "startup/StoredKeys.h"

using namespace fh;

namespace {

// Two scenes that show coins, like the menu and the level.
void BuildWalletScene(Scene& s) {
    Text* coins = s.CreateGameObject("CoinsText")->AddComponent<Text>();
    s.CreateGameObject("Economy")->AddComponent<EconomyManager>()->CoinsText = coins;
    GameObject* prize = s.CreateGameObject("VideoPrize");
    prize->SetActive(false);  // shown by the rewarded-video continuation
    // Added while the object is inactive, so nothing is paid until a test activates it.
    prize->AddComponent<AddCoinsByVideoFix>();
}

class WalletTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine().RegisterScene(3, "Menu", BuildWalletScene);
        engine().RegisterScene(4, "Level", BuildWalletScene);
    }
    std::string Shown() { return UI::Find("CoinsText")->GetComponent<Text>()->text(); }
};

TEST_F(WalletTest, FreshInstallShowsNoCoins) {
    engine().LoadSceneNow(3);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(EconomyManager::Instance()->Coins, 0);
}

TEST_F(WalletTest, CoinsEarnedInOneSceneAreShownInTheNext) {
    engine().LoadSceneNow(4);
    EconomyManager::Instance()->AddCoins(250);
    EXPECT_EQ(Shown(), "250");
    engine().LoadSceneNow(3);
    EXPECT_EQ(Shown(), "250");
    EXPECT_EQ(keys::Coins.Get(), 250);
}

// Three showings on top of 40 give 40 + 3 * 1000 = 3040; hiding the object in between is what
// makes the next showing count.
TEST_F(WalletTest, EachShowingOfTheVideoPrizeAddsAThousand) {
    keys::Coins.Set(40);
    engine().LoadSceneNow(3);
    GameObject* prize = UI::Find("VideoPrize");
    for (int i = 0; i < 3; ++i) {
        prize->SetActive(true);
        Step();
        prize->SetActive(false);
    }
    EXPECT_EQ(keys::Coins.Get(), 3040);
    EXPECT_EQ(Shown(), "3040");
}

TEST_F(WalletTest, InstanceIsTheWalletOfTheLatestScene) {
    engine().LoadSceneNow(3);
    EconomyManager* menu = EconomyManager::Instance();
    engine().LoadSceneNow(4);
    EXPECT_NE(EconomyManager::Instance(), nullptr);
    EXPECT_NE(EconomyManager::Instance(), menu);
    // The pointer differs from the menu's, and its scene index shows that it is the level's own
    // manager.
    EXPECT_EQ(EconomyManager::Instance()->gameObject()->scene()->buildIndex(), 4);
}

TEST_F(WalletTest, BalanceStopsAtTheLargestAmountInsteadOfWrapping) {
    // Only 10 below the limit, so adding 1000 would overflow int; the balance has to stop at the
    // maximum.
    keys::Coins.Set(std::numeric_limits<int>::max() - 10);
    engine().LoadSceneNow(3);
    EconomyManager::Instance()->AddCoins(1000);
    EXPECT_EQ(keys::Coins.Get(), std::numeric_limits<int>::max());
}

// A prize shown from the start, placed before the wallet: the wallet is created first
// however the designer ordered the objects, in a scene and in a template copy alike.
TEST_F(WalletTest, APrizePlacedBeforeTheWalletIsStillPaid) {
    engine().RegisterScene(5, "PrizeFirst", [](Scene& s) {
        s.CreateGameObject("VideoPrize")->AddComponent<AddCoinsByVideoFix>();
        Text* coins = s.CreateGameObject("CoinsText")->AddComponent<Text>();
        s.CreateGameObject("Economy")->AddComponent<EconomyManager>()->CoinsText = coins;
    });
    keys::Coins.Set(5);
    engine().LoadSceneNow(5);
    EXPECT_EQ(keys::Coins.Get(), 1005);
    EXPECT_EQ(Shown(), "1005");
    EXPECT_FALSE(Logged("the reward is lost"));

    Prefab shop("Shop", [](GameObject& root) {
        root.AddComponent<AddCoinsByVideoFix>();
        // The wallet sits on a child added after the root's prize component, the unfavourable
        // order again. The copy pays another 1000 on top of 1005.
        GameObject::Create("Wallet", root.transform())->AddComponent<EconomyManager>();
    });
    Instantiate(shop);
    EXPECT_EQ(keys::Coins.Get(), 2005);
    EXPECT_FALSE(Logged("the reward is lost"));
}

TEST_F(WalletTest, PrizeWithoutAWalletIsReportedNotCrashed) {
    GameObject* prize = Create("VideoPrize");
    // Hidden before the component is added, so the payment is first attempted at the
    // SetActive(true) below, with no wallet there.
    prize->SetActive(false);
    prize->AddComponent<AddCoinsByVideoFix>();
    prize->SetActive(true);
    EXPECT_TRUE(Logged("no EconomyManager"));
    // The key is not even created, so a lost prize leaves no trace in the stored game.
    EXPECT_FALSE(keys::Coins.Exists());
}

}  // namespace
