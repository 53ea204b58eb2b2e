/*
 * Runs the menu's operations by name and checks their effects outside the shop: windows shown and
 * hidden, interstitials, scene changes, starting values, the chosen level, quitting, web pages and
 * the coin video. Window changes are checked in the frame of the press and again one frame later,
 * because some operations finish after a delay. Tables drive the window and scene checks, so a new
 * operation usually needs only a new row. The coin video tests build an ad service and steer its
 * network, while the other tests use the fixture's default ads.
 */
#include <fstream>
#include <iterator>
#include <set>

#include "MenuFixture.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/Rewarded.h"
#include "common/SceneNames.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/os/OSService.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

using Names = std::vector<std::string>;

// One operation with its full expected effect. A window left out of all four lists is a claim too:
// the test fails if it moves.
struct FlowCase {
    const char* operation;
    Names shown, hidden;            // in the frame of the press
    Names shownLater, hiddenLater;  // one frame later (the operations run after 0 s)
    bool interstitial = false;      // unless DeveloperOveride
    // Expected whatever DeveloperOveride says, unlike the flag above.
    bool interstitialAlways = false;
};

// The bool is the value given to DeveloperOveride, so each row runs once with it off and once with
// it on.
class WindowFlow : public MenuFixture, public ::testing::WithParamInterface<std::tuple<FlowCase, bool>> {};

// Every window named by the case starts in the other state, so each change shows;
// the windows it does not name must not move.
TEST_P(WindowFlow, ShowsAndHidesItsWindows) {
    const auto& [c, overridden] = GetParam();
    LoadMenu();
    menu->DeveloperOveride = overridden;
    // Starts from a known state with only MainMenuWindow up. The loops below then switch on what
    // the case should hide and switch off what it should show.
    for (auto& [name, window] : windows) window->SetActive(name == "MainMenuWindow");
    for (const Names* list : {&c.hidden, &c.hiddenLater})
        for (const auto& name : *list) Window(name)->SetActive(true);
    // Runs after the hide lists, so a window named in both kinds of list would start hidden. A row
    // should therefore name a window once.
    for (const Names* list : {&c.shown, &c.shownLater})
        for (const auto& name : *list) Window(name)->SetActive(false);
    std::map<std::string, bool> before;
    // Taken after the setup above and before the operation, so it records the state that unnamed
    // windows must keep.
    for (auto& [name, window] : windows) before[name] = window->activeSelf();
    // Only the difference is compared, because interstitials counted before the press do not
    // belong to the operation.
    const int adsBefore = Interstitials();

    Do(c.operation);
    for (const auto& name : c.shown) EXPECT_TRUE(Window(name)->activeSelf()) << name;
    for (const auto& name : c.hidden) EXPECT_FALSE(Window(name)->activeSelf()) << name;
    // Delayed windows must still be in their starting state here. Without this check an operation
    // that did everything at once would pass the later one.
    for (const auto& name : c.shownLater) EXPECT_FALSE(Window(name)->activeSelf()) << name << " not yet";
    for (const auto& name : c.hiddenLater) EXPECT_TRUE(Window(name)->activeSelf()) << name << " not yet";
    // One frame is enough for a delay of 0 s to run out.
    Step();
    for (const auto& name : c.shownLater) EXPECT_TRUE(Window(name)->activeSelf()) << name;
    for (const auto& name : c.hiddenLater) EXPECT_FALSE(Window(name)->activeSelf()) << name;

    // Collects the windows the case accounts for; the rest are compared with the snapshot.
    std::set<std::string> named;
    for (const Names* list : {&c.shown, &c.hidden, &c.shownLater, &c.hiddenLater})
        named.insert(list->begin(), list->end());
    for (auto& [name, window] : windows)
        if (!named.count(name)) EXPECT_EQ(window->activeSelf(), before[name]) << name << " is not this operation's";
    // GoToHeli expects 1 interstitial in the plain run and 0 in the overridden one, while
    // Rwardedvideo expects 1 in both.
    const bool ad = c.interstitialAlways || (c.interstitial && !overridden);
    EXPECT_EQ(Interstitials() - adsBefore, ad ? 1 : 0);
}

// Combine pairs each row with false and true, so the 18 rows give 36 tests. Rows with empty lists
// still check something: GoToHeli must show its ad and move no window.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowFlow,
    ::testing::Combine(
        ::testing::Values(FlowCase{"GoToOpenWorldTruckSelection",
                                   {"TruckSelectionObject", "TruckSelectionUI"},
                                   {"MainMenuWindow"},
                                   {},
                                   {},
                                   true},
                          FlowCase{"BackFromOpenWorldTruckSelection",
                                   {"MainMenuWindow"},
                                   {"TruckSelectionUI", "TruckSelectionObject"}},
                          FlowCase{"GoToBigTruckSelection",
                                   {"BigTruckSelectionObject"},
                                   {"TruckSelectionUI"},
                                   {"BigTruckSelectionUI"},
                                   {"TruckSelectionObject"}},
                          FlowCase{"ActivateBigTruckSelectionUI", {"BigTruckSelectionUI"}, {"TruckSelectionObject"}},
                          FlowCase{"BackToTruckSelection",
                                   {"TruckSelectionObject"},
                                   {"BigTruckSelectionObject", "BigTruckSelectionUI"},
                                   {"TruckSelectionUI"}},
                          FlowCase{"ActivateTruckSelectionUI", {"TruckSelectionUI"}},
                          FlowCase{"GoToHelicopterSelection", {"ModeSelectionWindow"}, {"BigTruckSelectionUI"}},
                          FlowCase{"BackFromModeSelection",
                                   {"BigTruckSelectionObject"},
                                   {"ModeSelectionWindow"},
                                   {"BigTruckSelectionUI"},
                                   {"TruckSelectionObject"}},
                          FlowCase{"GoToGameModes", {"GameModesWindow"}, {"ModeSelectionWindow"}},
                          FlowCase{"BackFromGameModes", {"ModeSelectionWindow"}, {"GameModesWindow"}},
                          FlowCase{"ActivateHelicopterSelectionUI", {}, {"BigTruckSelectionObject"}},
                          FlowCase{"BackToBigTruckSelection", {"BigTruckSelectionObject"}, {}, {"BigTruckSelectionUI"}},
                          FlowCase{"ReverseActivateBigTruckSelectionUI", {"BigTruckSelectionUI"}},
                          FlowCase{"GoToHeli", {}, {}, {}, {}, true},
                          FlowCase{"ToggleExit(true)", {"ExitWindow"}, {}, {}, {}, true},
                          FlowCase{"ToggleExit(false)", {}, {"ExitWindow"}},
                          FlowCase{"CloseSecretModePropmtWindow", {}, {"SecretModeWindow"}},
                          FlowCase{"Rwardedvideo", {}, {}, {}, {}, false, true}),
        ::testing::Bool()),
    [](const auto& info) {
        // Test names may not contain parentheses, so "ToggleExit(true)" becomes "ToggleExittrue".
        // The suffix keeps the two runs of a row apart, since names in a suite must be unique.
        std::string name = std::get<0>(info.param).operation;
        std::erase_if(name, [](char ch) { return ch == '(' || ch == ')'; });
        return name + (std::get<1>(info.param) ? "_Overridden" : "");
    });

// An operation that leaves through the loader, and the build index of the scene it must reach.
struct LeaveCase {
    const char* operation;
    int target;
};

class LeaveMenu : public MenuFixture, public ::testing::WithParamInterface<LeaveCase> {};

// The loader is the only way out: it loads its target a few frames after it is shown.
TEST_P(LeaveMenu, ThroughTheLoaderToItsTarget) {
    const LeaveCase c = GetParam();
    LoadMenu();
    // Empty scenes stand at the two target indexes, so the loader has something to load without
    // real gameplay content.
    for (int index : {4, 5}) engine().RegisterScene(index, "Scene" + std::to_string(index), [](Scene&) {});
    Do(c.operation);
    EXPECT_TRUE(menu->Loader->activeSelf());
    // Read before any frame is stepped, while the menu and its loader still exist. After the loop
    // only the engine is asked.
    EXPECT_EQ(menu->Loader->GetComponent<Loading>()->DefaultSceneIndex, c.target);
    // Stops as soon as the active scene is no longer the menu, with 30 frames as the limit so a
    // loader that never finishes fails instead of hanging. A case that targets the menu itself
    // skips the wait, because the build index would not change.
    for (int i = 0; i < 30 && engine().activeScene()->buildIndex() == scenes::kMenu && c.target != scenes::kMenu; ++i)
        Step();
    if (c.target != scenes::kMenu) EXPECT_EQ(engine().activeScene()->buildIndex(), c.target);
}

INSTANTIATE_TEST_SUITE_P(Table, LeaveMenu,
                         ::testing::Values(LeaveCase{"Play", 4}, LeaveCase{"LoadOpenWorldGameplay", 4},
                                           LeaveCase{"LoadStuntModeGamePlay", 5}, LeaveCase{"RestartScene", 3}),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST_F(MenuFixture, RestartSceneReadsTheTotalsAndUnlocksTheLevelsAgain) {
    LoadMenu();
    EXPECT_EQ(MainMenuController::totalCash(), keys::kStartingCash);
    // Changed behind the running controller's back: its total still comes from the first start, so
    // 777 can only appear if the new scene reads the store again.
    keys::reward.Set(777);
    keys::lvl.Set(2);
    Do("RestartScene");
    MainMenuController* first = menu;
    // The build index stays the same across a restart, so the wait watches for a different
    // controller instance. The old pointer is only compared, not followed.
    for (int i = 0; i < 30 && MainMenuController::Instance() == first; ++i) Step();
    menu = MainMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu, first) << "a new menu scene";
    Step();
    EXPECT_EQ(MainMenuController::totalCash(), 777);
    // A stored level of 2 makes three levels playable.
    EXPECT_EQ(PlayableLevels(), 3);
}

TEST_F(MenuFixture, CreationAndStartSetTheDefaultsAndTheFullSpeed) {
    // Both are set to 0 first, so the values of 1 below must come from loading the menu.
    Time::set_timeScale(0);
    AudioListener::set_volume(0);
    LoadMenu();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(keys::Truck(0).Get(), 1);
    EXPECT_EQ(keys::reward.Get(), keys::kStartingCash);
    EXPECT_EQ(keys::Diamonds.Get(), keys::kStartingDiamonds);
    EXPECT_EQ(MainMenuController::totalDiamonds(), keys::kStartingDiamonds);
    EXPECT_EQ(ads->Count("ShowSmartBanner"), 1);
    EXPECT_FALSE(MainMenuController::startanimalcheck());
    EXPECT_EQ(MainMenuController::currentCash(), 1000);

    // The totals show only when asked; AddCash adds to both the store and the total.
    Do("AddCash");
    // AddCash changes the amounts but not the label, which stays empty until Scoredisplay fills
    // it. The 200 at the start plus 1000 gives the 1200 shown.
    EXPECT_EQ(menu->CashText->text(), "");
    Do("Scoredisplay");
    EXPECT_EQ(menu->CashText->text(), "1200");
    EXPECT_EQ(menu->DiamondsText->text(), "5");
    EXPECT_EQ(keys::reward.Get(), 1200);

    // Spent cash is not given back by a later start.
    keys::reward.Set(3);
    RestartEngine();
    LoadMenu();
    // The stored 3 has to win over the starting 200; the default is for a first start only.
    EXPECT_EQ(MainMenuController::totalCash(), 3);
}

TEST_F(MenuFixture, TheTruckViewEnablesTheController) {
    LoadMenu();
    // Switched off by hand, so the check shows that the call itself switches it on.
    menu->set_enabled(false);
    Do([this] { menu->GoToOpenWorldTruckSelection(); });
    EXPECT_TRUE(menu->enabled());
}

// ---- the level number, after the menu is gone

TEST_F(MenuFixture, TheChosenLevelOutlivesTheMenuScene) {
    // The fixture puts 2 into the controller as scene content would, and LevelSelection must
    // report it before any level is chosen.
    LoadMenu({.currentlevel = 2});
    EXPECT_EQ(LevelSelection::currentlevel(), 2) << "the scene content's value";
    Do([this] { menu->Levels(4); });
    EXPECT_EQ(menu->currentlevel, 4);
    // The number in the event name follows the level: 365 for level 4 here, 363 for level 2 in the
    // quit test below.
    EXPECT_EQ(SentCount("levelbuttonv365"), 1);
    LoadScene(scenes::kLevel);
    // The controller goes away with its scene, so from here on LevelSelection has to answer
    // without it.
    EXPECT_EQ(MainMenuController::Instance(), nullptr);
    EXPECT_EQ(LevelSelection::currentlevel(), 4);
    LevelSelection::set_currentlevel(5);  // the level scene moves on
    EXPECT_EQ(LevelSelection::currentlevel(), 5);

    LoadMenu();  // a new controller starts from the content's value again
    // The 5 set above must not leak into the new menu, whose content value is 0.
    EXPECT_EQ(LevelSelection::currentlevel(), 0);
}

// ---- leaving the game, web pages, the coin video

TEST_F(MenuFixture, DeadQuitsAfterTheFrameAndTheOrderlyQuitKeepsTheRun) {
    LoadMenu();
    Do("AddCash");
    Do([this] { menu->Levels(2); });
    Do("Dead");
    // Dead only raises the request. The engine is still usable afterwards, which lets the test
    // inspect the trace and then shut down in order.
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(TraceLines("os"), (std::vector<std::string>{"quit requested"}));
    engine().Shutdown();  // what the program does once the frame loop sees the request

    // Read after Shutdown, so an event still waiting in memory at the quit counts as lost.
    std::ifstream journal(dataDir() / "events.jsonl");
    std::string events((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find("\"levelbuttonv363\""), std::string::npos) << "flushed to the journal";
    RestartEngine();
    // The new engine can only know the amount from the saved store: 200 plus 1000 gives 1200.
    EXPECT_EQ(keys::reward.Get(), keys::kStartingCash + MainMenuController::kAddCashAmount) << "saved";
}

TEST_F(MenuFixture, WebPagesOpenTheirAddresses) {
    LoadMenu({.extra = [](Scene&, MainMenuController& m) {
        m.PrivacyPolicyAddress = "https://example.org/privacy";
        m.StorePageAddress = "https://example.org/store";
        m.DeveloperPageAddress = "https://example.org/dev";
    }});
    Do("OpenPrivacyPolicyLink");
    Do("RateUs");
    Do("MoreGames");
    // Compares the whole list, so a missing, repeated or swapped page fails as well as a wrong
    // address.
    EXPECT_EQ(engine().GetService<OSService>()->openedUrls(),
              (std::vector<std::string>{"https://example.org/privacy", "https://example.org/store",
                                        "https://example.org/dev"}));
    EXPECT_EQ(TraceLines("os").back(), "open url https://example.org/dev");
}

// The real ad service and its network stand-in: the coins come with the reward,
// which comes only when the video is watched through.
class CoinVideo : public MenuFixture {
protected:
    // The order matters. The unit id, the link from service to rewarded ad and the consent are all
    // in place before initialize, and the 1.5 s after it give the first video time to load. The
    // menu comes last, with fakeAds off, so it works with the service built here.
    void SetUp() override {
        MenuFixture::SetUp();
        GameObject* root = Create("AdsManager");
        service = root->AddComponent<AdsManagerWrapper>();
        rewarded = Create("Rewarded", root->transform())->AddComponent<Rewarded>();
        rewarded->AdUnitID = {"test/rewarded"};
        service->_rewarded = rewarded;
        PlayerPrefs::SetInt("userConsent", 1);
        Step();
        service->initialize(true);
        Advance(1.5);
        LoadMenu({.fakeAds = false, .extra = [](Scene&, MainMenuController& m) { m.RewardedVideoCoins = 250; }});
    }
    AdNetwork& network() { return *engine().GetService<AdNetwork>(); }

    AdsManagerWrapper* service = nullptr;
    Rewarded* rewarded = nullptr;
};

TEST_F(CoinVideo, CoinsOnlyWhenWatchedThrough) {
    ASSERT_TRUE(service->IsRewardedVideoAvailable());
    // The viewer leaves after one second, before the reward is earned. The 7 s that follow also
    // cover the loading of the next video, which the second half asserts before it presses again.
    network().SetViewerPolicy({ViewerPolicy::Mode::CloseAfter, 1.0});
    Do("OnClickRewardedVideo");
    Advance(7);
    EXPECT_EQ(keys::Coins.Get(), 0) << "closed early";
    // The click belongs to the press, not to the reward, so it counts even when no coins come.
    EXPECT_EQ(sounds->Count("click"), 1);

    ASSERT_TRUE(service->IsRewardedVideoAvailable());
    network().SetViewerPolicy({ViewerPolicy::Mode::WatchToEnd, 0});
    Do("OnClickRewardedVideo");
    EXPECT_EQ(keys::Coins.Get(), 0) << "not before the reward";
    Advance(7);
    EXPECT_EQ(keys::Coins.Get(), 250);
    // The wallet's label must follow the stored coins without a further call.
    EXPECT_EQ(wallet->CoinsText->text(), "250");
    EXPECT_EQ(sounds->Count("click"), 2);
}

TEST_F(CoinVideo, NoVideoOnlyClicks) {
    AdOutcome none;
    none.kind = AdOutcome::Kind::NoFill;
    // Set while one video is already loaded: that one can still be shown, and the next load gets
    // the empty outcome.
    network().SetOutcome("test/rewarded", none);
    network().SetViewerPolicy({ViewerPolicy::Mode::WatchToEnd, 0});
    service->ShowRewardedVideo({});  // uses up the loaded one; the reload finds nothing
    Advance(8);
    ASSERT_FALSE(service->IsRewardedVideoAvailable());
    Do("OnClickRewardedVideo");
    Advance(7);
    EXPECT_EQ(keys::Coins.Get(), 0);
    // The press still clicks, but it must neither open an advert nor pay coins.
    EXPECT_EQ(sounds->Count("click"), 1);
    EXPECT_FALSE(network().FullScreenAd());
}

}  // namespace
}  // namespace fh::test
