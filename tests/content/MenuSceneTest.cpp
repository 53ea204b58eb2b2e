// The menu scene as built from its content: every control the built-in player
// and the replays press is there, the shop table's faults refuse the scene by
// name, the level list follows the quest list, the shop bar buys from the
// gallery that is open, the totals show from the start, and scene 5 leads back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/Rewarded.h"
#include "common/SceneNames.h"
#include "content/SceneRefusal.h"
#include "content/Scenes.h"
#include "content/data/DataTables.h"
#include "content/level/LevelScene.h"
#include "content/menu/MenuPaths.h"
#include "content/menu/MenuScene.h"
#include "content/ramp/RampScene.h"
#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"
#include "menu/MainMenuController.h"
#include "menu/ModeUnlockTimer.h"
#include "menu/SecretModeTimer.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

using Json = nlohmann::json;
namespace paths = content::menu;

// The table is parsed anew on each call, so a test may spoil the Json it gets without changing
// what the next call returns. Tests also take expected prices from it instead of writing them out.
Json ShopTable() { return Json::parse(*content::data::Table("shop.json")); }

// SetUp does not load the menu: each test first sets the stored keys or registers the scenes it
// needs, then loads, because the menu reads its state as it starts.
class MenuSceneTest : public HeadlessFixture {
protected:
    // Registers the menu alone, so a test that goes on to another scene has to register its own
    // set. The registration is repeated on each call, which lets the prize test call this again
    // after Restart.
    void LoadMenu() {
        engine().RegisterScene(scenes::kMenu, scenes::kMenuName, content::BuildMenuScene);
        engine().LoadSceneNow(scenes::kMenu);
        Step();
    }

    // Filters the engine's captured log by level and copies the texts, so the result stays valid
    // while more lines are logged.
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (auto& r : engine().log().Captured())
            if (r.level == LogLevel::Error) out.push_back(r.text);
        return out;
    }

    // Presses in turn, a couple of frames apart: views that follow after 0 s are up by then.
    void PressAll(std::initializer_list<const char*> pressed) {
        // The frames before each press let the view opened by the previous one come up; the Step
        // after the loop does the same for the last press, so callers can check the result at
        // once.
        for (const char* path : pressed) {
            Step(2);
            // A failed ASSERT leaves this helper only, not the test that called it. The path in
            // the message tells which press of the chain was refused.
            ASSERT_TRUE(UI::Press(path)) << path;
        }
        Step(2);
    }

    // A missing object or Text gives a marker string with the path rather than a null, so a
    // comparison fails with a readable message instead of crashing.
    static std::string TextAt(const char* path) {
        GameObject* go = UI::Find(path);
        Text* text = go ? go->GetComponent<Text>() : nullptr;
        return text ? text->text() : "<no text at " + std::string(path) + ">";
    }
    // Asks for the whole hierarchy, so an object inside a closed window counts as hidden even if
    // it is active itself. A path that finds nothing counts as hidden too.
    static bool Shown(const std::string& path) {
        GameObject* go = UI::Find(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(MenuSceneTest, EveryControlPathIsBuiltAndTheMenuStartsCleanly) {
    LoadMenu();
    // Only existence is asked for here: many of these controls sit in windows that are still
    // closed, and Find returns inactive objects as well.
    for (const char* path :
         {paths::kMainPlayPath, paths::kFreeCashPath, paths::kFreeCoinsPath, paths::kAnimalsPath, paths::kExitPath,
          paths::kExitYesPath, paths::kExitNoPath, paths::kRateUsPath, paths::kMoreGamesPath, paths::kPrivacyPath,
          paths::kPrizeWindowPath, paths::kPrizeCollectPath, paths::kTruckNextPath, paths::kTruckPrevPath,
          paths::kTruckLookNextPath, paths::kTruckLookPrevPath, paths::kTruckBackPath, paths::kTruckListPath,
          paths::kBuyPath, paths::kUsePath, paths::kBigTruckLookNextPath, paths::kBigTruckLookPrevPath,
          paths::kBigTruckNextPath, paths::kBigTruckBackPath, paths::kHeliLookNextPath, paths::kHeliLookPrevPath,
          paths::kModeBackPath, paths::kOpenWorldPath, paths::kGameModesPath, paths::kLevelButtonsPath,
          paths::kLevelPlayPath, paths::kLevelBackPath, paths::kStuntModePath, paths::kSecretModePath,
          paths::kGameModesBackPath, paths::kSecretPromptClosePath, paths::kAnimalsWindowPath,
          paths::kAnimalNextPath, paths::kAnimalPrevPath, paths::kAnimalsBackPath, paths::kCashTextPath,
          paths::kDiamondsTextPath, paths::kCoinsTextPath})
        EXPECT_NE(UI::Find(path), nullptr) << path;
    EXPECT_FALSE(content::LastRefusedScene().has_value());
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    // The totals show from the first frame, as the controller loaded them on a fresh store.
    EXPECT_EQ(TextAt(paths::kCashTextPath), std::to_string(keys::kStartingCash));
    EXPECT_EQ(TextAt(paths::kDiamondsTextPath), std::to_string(keys::kStartingDiamonds));
    EXPECT_EQ(TextAt(paths::kCoinsTextPath), "0");
}

// One row of the refusal table. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; spoil edits a freshly parsed table in place.
struct BadShop {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* named;  // what the error line must say
};

class MenuShopRefusalTest : public MenuSceneTest, public ::testing::WithParamInterface<BadShop> {};

TEST_P(MenuShopRefusalTest, RefusesTheMenuNamingTheEntry) {
    Json shop = ShopTable();
    GetParam().spoil(shop);
    std::vector<std::string> errors;
    // The builder captures the test's locals by reference, so the load has to happen while they
    // live. It gets the spoiled table as text, and the file name passed along is what the error
    // lines start with.
    engine().RegisterScene(scenes::kMenu, scenes::kMenuName, [&](Scene& s) {
        errors = content::BuildMenuSceneFrom(s, shop.dump(), "shop.json", content::level::LevelCount());
    });
    engine().LoadSceneNow(scenes::kMenu);
    Step();
    // Stops the test here when nothing was refused, since the next line calls front().
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, as a substring. A row must therefore make its own fault
    // the first one reported, though it may leave off the start of the line.
    EXPECT_NE(errors.front().find(GetParam().named), std::string::npos) << errors.front();
    ASSERT_TRUE(content::LastRefusedScene().has_value());
    EXPECT_EQ(content::LastRefusedScene()->buildIndex, scenes::kMenu);
    EXPECT_EQ(MainMenuController::Instance(), nullptr) << "nothing of a refused menu wakes";
    EXPECT_NE(UI::Find("ContentErrors/Error0"), nullptr) << "the faults are on the screen";
}

// Indexes count from 0: erasing trucks[10] removes the eleventh truck and leaves 10 where 11 are
// needed, and erasing one of three stats leaves 2. The texts quote names and counts from the
// shipped table, so a change to those entries has to be carried over here.
INSTANTIATE_TEST_SUITE_P(
    Tables, MenuShopRefusalTest,
    ::testing::Values(
        BadShop{"NegativeTruckCash", [](Json& j) { j["trucks"][2]["cash"] = -1; },
                "shop.json: trucks[2] \"Hay Hauler\": cash: a price below 0 (-1)"},
        BadShop{"NegativeAnimalDiamonds", [](Json& j) { j["animals"][5]["diamonds"] = -3; },
                "animals[5] \"Chicken\": diamonds: a price below 0 (-3)"},
        BadShop{"StatsShortOfTheStatNames", [](Json& j) { j["trucks"][4]["stats"].erase(0); },
                "trucks[4] \"Dairy Van\": stats: 2 stats for 3 stat names"},
        BadShop{"TailRotorLooksShort", [](Json& j) { j["looks"]["helicopter"]["tailRotor"].erase(5); },
                "looks.helicopter.tailRotor: 5 looks; the helicopter's selector chooses among 6"},
        BadShop{"BigTruckLooksLong",
                [](Json& j) { j["looks"]["bigTruck"].push_back({{"name", "Extra"}, {"colour", "#000000"}}); },
                "looks.bigTruck: 7 looks; the big truck's selector chooses among 6"},
        BadShop{"TooFewTrucksForTheMarkers", [](Json& j) { j["trucks"].erase(10); },
                "trucks: expected at least 11 entries, found 10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuSceneTest, OneLevelButtonPerQuestUnlockedUpToTheLevelReached) {
    // Set before the load, because the buttons are checked as the scene built them. The value
    // counts from 0: 3 means that Level1 to Level4 are open and Level5 is the first locked one.
    keys::lvl.Set(3);
    LoadMenu();
    const int count = content::level::LevelCount();
    // More than four levels are needed, or there would be no locked Level5 to test.
    ASSERT_GT(count, 4);
    Transform* buttons = UI::Find(paths::kLevelButtonsPath)->transform();
    // An ASSERT, because the loop below fetches children by index up to this count.
    ASSERT_EQ(buttons->childCount(), count);
    for (int i = 0; i < count; ++i) {
        GameObject* go = buttons->GetChild(i)->gameObject();
        EXPECT_EQ(go->name(), "Level" + std::to_string(i + 1));
        EXPECT_EQ(go->GetComponent<Button>()->interactable(), i <= 3) << go->name();
    }
    // Walks through the truck and big truck views to the level list. The locks can be checked only
    // now, as Shown is false for anything in a closed window.
    PressAll({paths::kMainPlayPath, paths::kUsePath, paths::kBigTruckNextPath, paths::kOpenWorldPath});
    // The list opens on the next level, with the locks on what cannot be played yet.
    EXPECT_EQ(MainMenuController::Instance()->currentlevel, 3);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(Shown(std::string(paths::kLevelButtonsPath) + "/Level" + std::to_string(i + 1) + "/Lock"), i > 3)
            << i;
    EXPECT_TRUE(Shown(std::string(paths::kLevelButtonsPath) + "/Level4/Marker"));
    ASSERT_TRUE(UI::Press(std::string(paths::kLevelButtonsPath) + "/Level2"));
    EXPECT_EQ(MainMenuController::Instance()->currentlevel, 1);
    // A locked button refuses the press, and the selection stays on index 1, the level chosen just
    // before.
    EXPECT_FALSE(UI::Press(std::string(paths::kLevelButtonsPath) + "/Level5")) << "past the level reached";
    EXPECT_EQ(MainMenuController::Instance()->currentlevel, 1);
}

// The shared bar buys what the open gallery shows, and the totals follow.
TEST_F(MenuSceneTest, TheShopBarBuysFromTheOpenGallery) {
    LoadMenu();
    // The gallery starts on truck 0, so one press of next puts truck 1 up for sale.
    PressAll({paths::kMainPlayPath, paths::kTruckNextPath, paths::kBuyPath});
    const Json shop = ShopTable();
    const int truckCash = shop["trucks"][1]["cash"], truckDiamonds = shop["trucks"][1]["diamonds"];
    EXPECT_EQ(keys::Truck(1).Get(), 1);
    EXPECT_EQ(TextAt(paths::kCashTextPath), std::to_string(keys::kStartingCash - truckCash));
    EXPECT_EQ(TextAt(paths::kDiamondsTextPath), std::to_string(keys::kStartingDiamonds - truckDiamonds));
    // Once the truck is owned, the bar offers use in place of the price.
    EXPECT_TRUE(Shown(paths::kUsePath));
    EXPECT_FALSE(Shown(std::string(paths::kTruckListPath) + "/Truck1/PriceOverlay")) << "a truck bought has no price";
    EXPECT_FALSE(Shown(std::string(paths::kTruckListPath) + "/Truck1/Truckindexxred"));

    // The collected prize pays for the first animal; the same bar buys it, not a truck.
    PressAll({paths::kTruckBackPath, paths::kPrizeCollectPath, paths::kAnimalsPath, paths::kBuyPath});
    // The expected cash follows the order of events: starting cash, less the truck, plus the
    // prize, less the animal. Truck 2 staying at 0 shows that the purchase did not go to the truck
    // gallery.
    const int animalCash = shop["animals"][0]["cash"];
    EXPECT_EQ(keys::Animal(0).Get(), 1);
    EXPECT_EQ(keys::Truck(2).Get(), 0);
    EXPECT_EQ(TextAt(paths::kCashTextPath),
              std::to_string(keys::kStartingCash - truckCash + MainMenuController::kAddCashAmount - animalCash));
    // An owned animal's use closes the gallery.
    ASSERT_TRUE(UI::Press(paths::kUsePath));
    EXPECT_FALSE(Shown(paths::kAnimalsWindowPath));
    EXPECT_TRUE(Shown("Canvas/MainMenuWindow"));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(MenuSceneTest, TheWelcomePrizePaysOncePerRun) {
    LoadMenu();
    ASSERT_TRUE(Shown(paths::kPrizeWindowPath));
    ASSERT_TRUE(UI::Press(paths::kPrizeCollectPath));
    // The second press must fail, or the prize could be paid twice; the stored total below
    // confirms a single payment.
    EXPECT_FALSE(UI::Press(paths::kPrizeCollectPath)) << "the prize closes when collected";
    const int paid = keys::kStartingCash + MainMenuController::kAddCashAmount;
    EXPECT_EQ(keys::reward.Get(), paid);
    EXPECT_EQ(TextAt(paths::kCashTextPath), std::to_string(paid));
    // Loading the scene again builds a new menu within the same run, so the collected state has to
    // outlive the scene. Restart, further down, is what begins a new run.
    engine().LoadSceneNow(scenes::kMenu);
    Step();
    EXPECT_FALSE(Shown(paths::kPrizeWindowPath)) << "back in the menu in the same run";
    Restart();
    LoadMenu();
    EXPECT_TRUE(Shown(paths::kPrizeWindowPath)) << "a new run";
}

// The run's one countdown comes with the first scene and is what the menu's label counts down.
TEST_F(MenuSceneTest, TheSecretModeCountdownStartsWithTheRunAndShowsInTheGameModes) {
    // The whole set of scenes is needed, since the countdown is created in the consent scene and
    // not in the menu.
    content::RegisterScenes(engine());
    engine().LoadSceneNow(scenes::kConsent);
    Step();
    ModeUnlockTimer* timer = ModeUnlockTimer::Instance();
    ASSERT_NE(timer, nullptr);
    EXPECT_GE(timer->TimeToUnlock, 600.0f) << "long enough to be a reward for playing";
    engine().LoadSceneNow(scenes::kMenu);
    PressAll({paths::kMainPlayPath, paths::kUsePath, paths::kBigTruckNextPath, paths::kGameModesPath});
    // Compares pointers: a second timer made by the menu would start its count afresh and fail
    // here.
    ASSERT_EQ(ModeUnlockTimer::Instance(), timer) << "the same countdown, past the scene load";
    // Label and timer are read with no Step between them, so the time cannot move on between the
    // two.
    EXPECT_EQ(TextAt("Canvas/GameModesWindow/SecretModeTimer/TimeText"), SecretModeTimer::Format(timer->TimeToUnlock));
    EXPECT_FALSE(UI::Press(paths::kSecretModePath)) << "locked until the countdown runs out";
}

// The cash video through the ad service and its network stand-in: the cash comes
// with the reward; without a video the player is told so and nothing is paid.
class MenuCashVideoTest : public MenuSceneTest {
protected:
    // Order matters: consent is stored before the service is initialized, the wait gives the first
    // video time to load, and the menu comes last so that it finds the service ready.
    void SetUp() override {
        MenuSceneTest::SetUp();
        GameObject* root = Create("AdsManager");
        service = root->AddComponent<AdsManagerWrapper>();
        auto* rewarded = Create("Rewarded", root->transform())->AddComponent<Rewarded>();
        rewarded->AdUnitID = {"test/rewarded"};
        service->_rewarded = rewarded;
        keys::userConsent.Set(1);
        Step();
        service->initialize(true);
        Advance(1.5);
        LoadMenu();
    }
    AdNetwork& network() { return *engine().GetService<AdNetwork>(); }

    // Set before the menu loads and used after it, so the service has to survive that scene
    // change.
    AdsManagerWrapper* service = nullptr;
};

TEST_F(MenuCashVideoTest, CashOnlyWhenWatchedThrough) {
    ASSERT_TRUE(service->IsRewardedVideoAvailable());
    // The viewer leaves after 1 second; the 7 seconds advanced below cover the closing and the
    // loading of the next video.
    network().SetViewerPolicy({ViewerPolicy::Mode::CloseAfter, 1.0});
    ASSERT_TRUE(UI::Press(paths::kFreeCashPath));
    Advance(7);
    EXPECT_EQ(keys::reward.Get(), keys::kStartingCash) << "closed early";

    // The video closed early is used up, so this also checks that another was loaded in its place.
    ASSERT_TRUE(service->IsRewardedVideoAvailable());
    network().SetViewerPolicy({ViewerPolicy::Mode::WatchToEnd, 0});
    ASSERT_TRUE(UI::Press(paths::kFreeCashPath));
    Advance(7);
    const int paid = keys::kStartingCash + MainMenuController::kAddCashAmount;
    EXPECT_EQ(keys::reward.Get(), paid);
    EXPECT_EQ(TextAt(paths::kCashTextPath), std::to_string(paid));
    EXPECT_FALSE(Shown("Canvas/NoVideoToast"));
}

TEST_F(MenuCashVideoTest, NoVideoSaysSoAndPaysNothing) {
    AdOutcome none;
    none.kind = AdOutcome::Kind::NoFill;
    // Set for the same unit id that SetUp gave the rewarded ad. It affects later loads only, so
    // the video already loaded has to be spent before the shortage shows.
    network().SetOutcome("test/rewarded", none);
    network().SetViewerPolicy({ViewerPolicy::Mode::WatchToEnd, 0});
    // The empty callback means that watching this one through pays nothing, which keeps the totals
    // below at their starting values.
    service->ShowRewardedVideo({});  // uses up the loaded one; the reload finds nothing
    Advance(8);
    ASSERT_FALSE(service->IsRewardedVideoAvailable());
    for (const char* offer : {paths::kFreeCashPath, paths::kFreeCoinsPath}) {
        ASSERT_TRUE(UI::Press(offer));
        // Checked without a Step, so the notice has to appear with the press itself. It must be
        // gone again before the next offer, or that one's notice would prove nothing.
        EXPECT_TRUE(Shown("Canvas/NoVideoToast")) << offer;
        Advance(3);
        EXPECT_FALSE(Shown("Canvas/NoVideoToast")) << "the notice goes by itself";
    }
    EXPECT_EQ(keys::reward.Get(), keys::kStartingCash);
    EXPECT_EQ(keys::Coins.Get(), 0);
    EXPECT_FALSE(network().FullScreenAd());
}

// The stunt button opens the ramps on the stored course; their Home leads to the
// open-world level, not back to the menu.
TEST_F(MenuSceneTest, TheStuntButtonOpensTheRampsWhoseHomeIsTheLevel) {
    engine().RegisterScene(scenes::kMenu, scenes::kMenuName, content::BuildMenuScene);
    engine().RegisterScene(scenes::kRamp, scenes::kRampName, content::BuildRampScene);
    // An almost empty scene is enough under the level's index, because the test asks only which
    // scene is active at the end.
    engine().RegisterScene(scenes::kLevel, scenes::kLevelName, [](Scene& s) { s.CreateGameObject("LevelStandIn"); });
    engine().LoadSceneNow(scenes::kMenu);
    PressAll({paths::kMainPlayPath, paths::kUsePath, paths::kBigTruckNextPath, paths::kGameModesPath,
              paths::kStuntModePath});
    // The change of scene takes a number of frames, so this steps until the ramp is active, 120 at
    // most. The ASSERT below tells an arrival from a timeout.
    for (int i = 0; i < 120 && engine().activeScene()->buildIndex() != scenes::kRamp; ++i) Step();
    ASSERT_EQ(engine().activeScene()->buildIndex(), scenes::kRamp);
    Step();
    RampModeGameManager* ramp = RampModeGameManager::Instance();
    ASSERT_NE(ramp, nullptr);
    ASSERT_NE(ramp->CurrentStats(), nullptr);
    // Nothing was stored before, so the course is the first one, index 0.
    EXPECT_EQ(ramp->CurrentLevel, 0);
    EXPECT_TRUE(ramp->CurrentStats()->LevelObject->activeInHierarchy());
    EXPECT_TRUE(ramp->TruckPlayer->activeInHierarchy());
    PressAll({content::kRampPausePath, content::kRampPauseHomePath});
    // The active scene is fetched anew on each pass, as it is replaced during the wait; the limit
    // here is 600 frames.
    for (int i = 0; i < 600 && engine().activeScene()->buildIndex() != scenes::kLevel; ++i) Step();
    EXPECT_EQ(engine().activeScene()->buildIndex(), scenes::kLevel);
}

}  // namespace
}  // namespace fh::test
