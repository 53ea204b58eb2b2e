// The built-in player in the real menu scene: what it buys with the wallets it
// has, and the level it plays, up to the loading screen that leaves the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "app/autoplay/MenuAutoplay.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "menu/MainMenuController.h"
#include "navigation/InFrame.h"
#include "platform/core/GameObject.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh {
namespace {

class MenuAutoplayTest : public test::HeadlessFixture {
protected:
    // Runs `action` in the next frame, as the component that calls it would.
    void InNextFrame(std::function<void()> action) {
        if (!caller) {
            GameObject* callerObject = Create("Caller");
            caller = callerObject->AddComponent<test::InFrame>();
            Object::DontDestroyOnLoad(callerObject);
        }
        caller->action = std::move(action);
        engine().Step();
        autoplay.Tick(engine());
    }

    // A later menu of the run (the welcome prize came with the first), as the store
    // leaves it; its start step, in the first frame, reads the wallets.
    void OpenMenu() {
        content::RegisterScenes(engine());
        engine().LoadSceneNow(scenes::kMenu);
        engine().LoadSceneNow(scenes::kMenu);
        menu = MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
    }

    // Plays the menu until its loading screen is up, or a minute has gone.
    void PlayToTheLoader() {
        const double limit = engine().time().unscaledTime + 60;
        while (engine().time().unscaledTime < limit && !(menu->Loader && menu->Loader->activeSelf())) {
            engine().Step();
            autoplay.Tick(engine());
        }
        ASSERT_TRUE(menu->Loader && menu->Loader->activeSelf()) << "the menu was not left";
    }

    // The cheapest truck not owned and its prices, from the scene's own gallery.
    int CheapestNotOwned() const {
        int best = -1;
        for (size_t i = 0; i < menu->truckPrices.size(); ++i) {
            if (keys::Truck(static_cast<long long>(i)).Get() > 0) continue;
            if (best < 0 || menu->truckPrices[i] < menu->truckPrices[static_cast<size_t>(best)]) best = static_cast<int>(i);
        }
        return best;
    }

    MainMenuController* menu = nullptr;
    test::InFrame* caller = nullptr;
    app::MenuAutoplay autoplay;
};

// With exactly the cheapest truck's prices it is bought, and nothing else; one
// cash short (and no video without the first scene's ad service) it is not.
TEST_F(MenuAutoplayTest, BuysTheCheapestTruckNotOwnedWhenTheWalletsReachIt) {
    for (const bool enough : {false, true}) {
        SCOPED_TRACE(enough ? "enough" : "one cash short");
        Restart();
        keys::Truck(0).Set(1);
        keys::Truck(1).Set(1);  // the first truck to buy already owned
        OpenMenu();
        const int truck = CheapestNotOwned();
        ASSERT_GT(truck, 1);
        const int cash = menu->truckPrices[static_cast<size_t>(truck)];
        const int diamonds = menu->DiamondsPrices[static_cast<size_t>(truck)];
        keys::reward.Set(enough ? cash : cash - 1);
        keys::Diamonds.Set(diamonds);
        PlayToTheLoader();
        EXPECT_EQ(keys::Truck(truck).Get() > 0, enough);
        EXPECT_EQ(autoplay.trucksBought(), enough ? 1 : 0);
        EXPECT_EQ(MainMenuController::totalCash(), enough ? 0 : cash - 1);
        for (size_t i = 2; i < menu->truckPrices.size(); ++i) {
            if (static_cast<int>(i) == truck) continue;
            EXPECT_EQ(keys::Truck(static_cast<long long>(i)).Get(), 0) << "truck " << i;
        }
        EXPECT_EQ(autoplay.stuckVisits(), 0);
    }
}

// "lvl" past the level list plays the last level; within it, that level.
TEST_F(MenuAutoplayTest, PlaysTheFirstUnfinishedLevelWithinTheList) {
    for (const int past : {0, 1, 100}) {
        SCOPED_TRACE("past the end by " + std::to_string(past));
        Restart();
        OpenMenu();
        const int count = menu->btncontainer->transform()->childCount();
        ASSERT_GT(count, 1);
        Restart();
        keys::lvl.Set(past == 0 ? count - 2 : count - 1 + past);
        OpenMenu();
        PlayToTheLoader();
        EXPECT_EQ(menu->currentlevel, past == 0 ? count - 2 : count - 1);
    }
}

// The stunt mode opening while the player is in the truck view: its prompt is
// closed and the way to the level goes on.
TEST_F(MenuAutoplayTest, TheSecretModePromptOnTheWayIsClosed) {
    OpenMenu();
    for (int i = 0; i < 600 && !(menu->TruckSelectionUI && menu->TruckSelectionUI->activeSelf()); ++i) {
        engine().Step();
        autoplay.Tick(engine());
    }
    ASSERT_TRUE(menu->TruckSelectionUI->activeSelf());
    InNextFrame([this] { menu->UnlockSecretModePromptWindow(); });
    ASSERT_TRUE(menu->SecretModeWindow->activeSelf());
    PlayToTheLoader();
    EXPECT_FALSE(menu->SecretModeWindow->activeSelf());
    EXPECT_EQ(autoplay.stuckVisits(), 0);
}

// The first two visits play the open world; the third goes through the game
// modes to the stunt ramps.
TEST_F(MenuAutoplayTest, EveryThirdVisitGoesToTheStuntRamps) {
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        OpenMenu();
        PlayToTheLoader();
        const Loading* loading = menu->Loader->GetComponent<Loading>();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->DefaultSceneIndex, visit == 3 ? scenes::kRamp : scenes::kLevel);
    }
    EXPECT_TRUE(engine().log().Contains("menu: stunt ramps", "autoplay"));
    EXPECT_EQ(autoplay.stuckVisits(), 0);
}

}  // namespace
}  // namespace fh
