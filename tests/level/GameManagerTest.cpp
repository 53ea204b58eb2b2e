/*
 * Exercises the game manager's switches between vehicles and walking, its pause and leave
 * operations, the rewarded coins and a few small calls. Most tests load a one-quest level through
 * LoadQuest, call an operation directly and read the scene objects it shows, hides or moves. Where
 * the level start would switch vehicles by itself, character 7 prevents it and leaves the choice
 * to the test. Time scale and listener volume are global and outlast a scene, so several tests set
 * them by hand and check who restores them.
 */
#include "LevelFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// Compares by distance, with 0.001 allowed for rounding in the transforms.
bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }

// Loads the menu with quest 0 and a list of one quest; tests that need a later quest set
// CurrentQuest afterwards.
class GameManagerTest : public LevelFixture {
protected:
    void LoadQuest(QuestSetup setup) {
        LoadMenu(0);
        LoadLevel({setup});
    }
};

// What the level start has to produce for one character number.
struct CharacterCase {
    int character;
    const char* vehicle;  // null: no vehicle switch
    bool navigation;
    bool cageAtDropOff;
};

class QuestCharacter : public GameManagerTest, public ::testing::WithParamInterface<CharacterCase> {};

// Characters 0 to 2 select truck, big truck and helicopter. Character 7 has no vehicle, so the
// active player stays null and navigation is still switched on by the pick-up placement.
TEST_P(QuestCharacter, PicksTheVehicleTheLevelStartSwitchesTo) {
    const CharacterCase c = GetParam();
    LoadQuest({0, c.character, 0});
    RunStartSequence();
    if (c.vehicle) {
        ASSERT_NE(Vehicle(), nullptr);
        EXPECT_EQ(Vehicle()->name(), c.vehicle);
        EXPECT_TRUE(Vehicle()->activeSelf());
        // A kinematic body does not answer to forces, so the chosen vehicle could not be driven if
        // it were left so.
        EXPECT_FALSE(VehicleBody()->isKinematic());
    } else {
        EXPECT_EQ(Vehicle(), nullptr);
    }
    EXPECT_EQ(game->MapNavigationActive, c.navigation) << "set by the switch, or by the pick-up placement";
    // The cage belongs to the drop-off, so it is read after this call; it is expected for the
    // helicopter alone.
    quests->PlaceDropOffPoint();
    EXPECT_EQ(game->HelicopterCage->activeSelf(), c.cageAtDropOff);
}

INSTANTIATE_TEST_SUITE_P(Table, QuestCharacter,
                         ::testing::Values(CharacterCase{0, "TruckPlayer", true, false},
                                           CharacterCase{1, "BigTruckPlayer", true, false},
                                           CharacterCase{2, "HelicopterPlayer", false, true},
                                           CharacterCase{7, nullptr, true, false}),
                         [](const auto& info) { return "Character" + std::to_string(info.param.character); });

// The truck expected for a quest number, its place, and the effect on two of the other trucks.
struct TruckCase {
    int quest;
    const char* truck;
    Vector3 at;             // where the driven truck stands after the switch
    int hiddenTrucks;       // how many of TruckPlayer, TruckPlayerjeep are hidden for it
};

class TruckOfQuest : public GameManagerTest, public ::testing::WithParamInterface<TruckCase> {};

// The switch is called by hand with the quest number set, so the table covers late quests without
// building their content.
TEST_P(TruckOfQuest, ChoosesAndPlacesTheSmallTruckByQuestNumber) {
    const TruckCase c = GetParam();
    LoadQuest({0, 7, 0});  // no vehicle switch at the level start
    RunStartSequence();
    // Both trucks are turned on first, so one found hidden afterwards was hidden by the switch.
    game->TruckPlayer->SetActive(true);
    game->TruckPlayerjeep->SetActive(true);
    quests->CurrentQuest = c.quest;
    game->SwitchToTruck();
    ASSERT_NE(Vehicle(), nullptr);
    EXPECT_EQ(Vehicle()->name(), c.truck);
    EXPECT_TRUE(Vehicle()->activeSelf());
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), c.at));
    // Quest 4 drives the pickup and hides both, giving 2; quest 3 drives the jeep and leaves the
    // first truck visible, giving 0.
    int hidden = (game->TruckPlayer->activeSelf() ? 0 : 1) + (game->TruckPlayerjeep->activeSelf() ? 0 : 1);
    EXPECT_EQ(hidden, c.hiddenTrucks);
}

// Quests 0 to 9 use the start place of their own number. From 10 on the driven truck stands at a
// fixed spot instead, the same one for 10 and 11.
INSTANTIATE_TEST_SUITE_P(Table, TruckOfQuest,
                         ::testing::Values(TruckCase{0, "TruckPlayer", LevelStartPlace(0), 0},
                                           TruckCase{2, "TruckPlayer", LevelStartPlace(2), 0},
                                           TruckCase{3, "TruckPlayerjeep", LevelStartPlace(3), 0},
                                           TruckCase{4, "TruckPlayerpickup", LevelStartPlace(4), 2},
                                           TruckCase{5, "TruckPlayerhighway", LevelStartPlace(5), 1},
                                           TruckCase{9, "TruckPlayerhighway", LevelStartPlace(9), 1},
                                           TruckCase{10, "TruckPlayerhighway", {-160, 0, -100}, 1},
                                           TruckCase{11, "TruckPlayerhighway", {-160, 0, -100}, 1}),
                         [](const auto& info) { return "Quest" + std::to_string(info.param.quest); });

// The first truck is not driven in these quests but still gets a place: quest 10 puts it on start
// 10, and quest 11 puts it where its decoy stands.
TEST_F(GameManagerTest, TrucksOfLaterQuestsParkTheFirstTruckOnTheLastStartOrItsDecoy) {
    LoadQuest({0, 7, 0});
    RunStartSequence();
    quests->CurrentQuest = 10;
    game->SwitchToTruck();
    EXPECT_TRUE(Near(game->TruckPlayer->transform()->position(), LevelStartPlace(10)));
    quests->CurrentQuest = 11;
    game->SwitchToTruck();
    EXPECT_TRUE(Near(game->TruckPlayer->transform()->position(), game->TruckDecoy->transform()->position()));
}

using Field = Ref<GameObject> GameManager::*;

// What every switch to a vehicle hands over: the vehicle from its decoy, the
// camera, the controls, and the driver who stood by it on foot.
struct RigCase {
    // The members are pointers to GameManager fields, read with game->*field, so one test body can
    // serve three vehicles.
    const char* name;
    // A plain function pointer; the lambdas in the table capture nothing and therefore convert to
    // it.
    void (*switchTo)(GameManager&);
    Field vehicle, decoy, camera, driver, driverCamera, driverControls, controls;
};

// The test framework calls this to print a parameter; without it the case would appear as raw
// bytes.
void PrintTo(const RigCase& c, std::ostream* os) { *os << c.name; }

class VehicleRigs : public GameManagerTest, public ::testing::WithParamInterface<RigCase> {};

// Checks the handover in both directions: decoy and driver give way to the vehicle, and going back
// on foot parks it again.
TEST_P(VehicleRigs, SwitchHandsTheRigToThePlayer) {
    const RigCase c = GetParam();
    LoadQuest({0, 7, 0});
    RunStartSequence();
    // Everything is first put in the opposite of the expected state, and the body is made
    // kinematic, so that a passing check proves the switch changed it.
    for (Field shown : {c.decoy, c.driver, c.driverCamera, c.driverControls}) (game->*shown)->SetActive(true);
    for (Field hidden : {c.camera, c.controls}) (game->*hidden)->SetActive(false);
    (game->*c.vehicle)->GetComponent<Rigidbody>()->set_isKinematic(true);

    c.switchTo(*game);
    GameObject* vehicle = (game->*c.vehicle).get();
    EXPECT_EQ(Vehicle(), vehicle);
    EXPECT_TRUE(vehicle->activeSelf());
    EXPECT_FALSE(VehicleBody()->isKinematic()) << "released";
    // The map has to follow the new vehicle, or the marker would stay with the previous player.
    EXPECT_EQ(map->player.get(), vehicle);
    for (Field shown : {c.camera, c.controls}) EXPECT_TRUE((game->*shown)->activeSelf()) << (game->*shown)->name();
    for (Field hidden : {c.decoy, c.driver, c.driverCamera, c.driverControls})
        EXPECT_FALSE((game->*hidden)->activeSelf()) << (game->*hidden)->name();

    // The vehicle itself disappears and its decoy stands in for it.
    game->SwitchToPlayer();
    EXPECT_FALSE(vehicle->activeSelf());
    EXPECT_TRUE((game->*c.decoy)->activeSelf()) << "parked again";
    EXPECT_FALSE((game->*c.camera)->activeSelf());
    EXPECT_FALSE((game->*c.controls)->activeSelf());
}

// One row per vehicle, with the fields in the order RigCase declares them; a swapped pair would
// still compile, since they share one type.
INSTANTIATE_TEST_SUITE_P(
    Table, VehicleRigs,
    ::testing::Values(RigCase{"Truck", [](GameManager& g) { g.SwitchToTruck(); }, &GameManager::TruckPlayer,
                              &GameManager::TruckDecoy, &GameManager::TruckCamera, &GameManager::TruckDriverPlayer,
                              &GameManager::TruckDriverCamera, &GameManager::TruckDriverPlayerControls,
                              &GameManager::TruckControls},
                      RigCase{"BigTruck", [](GameManager& g) { g.SwitchToBigTruck(); }, &GameManager::BigTruckPlayer,
                              &GameManager::BigTruckDecoy, &GameManager::BigTruckCamera,
                              &GameManager::BigTruckDriverPlayer, &GameManager::BigTruckDriverCamera,
                              &GameManager::BigTruckDriverPlayerControls, &GameManager::BigTruckControls},
                      RigCase{"Helicopter", [](GameManager& g) { g.SwitchToHelicopter(); }, &GameManager::HelicopterPlayer,
                              &GameManager::HelicopterDecoy, &GameManager::HelicopterCamera,
                              &GameManager::HelicopterPilotPlayer, &GameManager::HelicopterPilotCamera,
                              &GameManager::HelicopterPilotPlayerControls, &GameManager::HelicopterControls}),
    [](const auto& info) { return std::string(info.param.name); });

// Switches from the small truck already in play, so what remains of it can be seen: the truck is
// hidden while its controls stay on.
TEST_F(GameManagerTest, BigTruckComesFromItsDecoyAndLeavesTheTruckControlsAsTheyWere) {
    LoadQuest({0, 0, 0});
    RunStartSequence();
    ASSERT_TRUE(game->TruckControls->activeSelf());
    // Moving the decoy to a spot of its own shows that the big truck takes its place from there
    // and not from a start point.
    game->BigTruckDecoy->transform()->set_position({7, 0, 7});
    game->SwitchToBigTruck();
    EXPECT_EQ(Vehicle(), game->BigTruckPlayer.get());
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), {7, 0, 7}));
    EXPECT_FALSE(game->BigTruckDecoy->activeSelf());
    EXPECT_TRUE(game->controlsalltime->activeSelf());
    EXPECT_TRUE(game->BigTruckControls->activeSelf());
    EXPECT_TRUE(game->TruckControls->activeSelf());
    EXPECT_FALSE(game->TruckPlayer->activeSelf());
    // This camera is looked up among the rig's children, while the helicopter's sits on the rig
    // object itself; the map must find both.
    EXPECT_EQ(map->camera, game->BigTruckCamera->GetComponentInChildren<Camera>());
}

// Two more trucks are shown beforehand. The switch must not hide them, though it does turn the
// truck controls off and end map navigation.
TEST_F(GameManagerTest, HelicopterLeavesTheOtherSmallTrucksAsTheyWere) {
    LoadQuest({0, 0, 0});
    game->TruckPlayerjeep->SetActive(true);
    game->TruckPlayerhighway->SetActive(true);
    Step();
    game->SwitchToHelicopter();
    EXPECT_EQ(Vehicle(), game->HelicopterPlayer.get());
    EXPECT_TRUE(game->TruckPlayerjeep->activeSelf());
    EXPECT_TRUE(game->TruckPlayerhighway->activeSelf());
    EXPECT_FALSE(game->TruckControls->activeSelf());
    EXPECT_FALSE(game->MapNavigationActive);
    EXPECT_EQ(map->camera, game->HelicopterCamera->GetComponent<Camera>()) << "the camera on the rig itself";
}

TEST_F(GameManagerTest, BackOnFootPutsTheFarmOwnerAtTheStartAndParksTheVehicles) {
    LoadQuest({0, 0, 0});
    RunStartSequence();
    // Any value but 0 would do; going back on foot has to reset it, or the intro would resume in
    // the middle.
    quests->CurrentDialog = 3;
    game->SwitchToPlayer();
    EXPECT_EQ(Vehicle(), game->FarmOwnerPlayer.get());
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), {5, 0, 5}));
    EXPECT_TRUE(game->TruckDecoy->activeSelf());
    EXPECT_FALSE(game->TruckPlayer->activeSelf());
    EXPECT_FALSE(game->MapNavigationActive);
    EXPECT_TRUE(game->FarmOwnerPlayerControls->activeSelf());
    // The map goes over to the walker in the same call as the active player.
    EXPECT_EQ(map->player.get(), game->FarmOwnerPlayer.get());
    EXPECT_EQ(quests->CurrentDialog, 0) << "the quest intro starts over";
}

TEST_F(GameManagerTest, StartRestoresFullSpeedAndSoundAndShowsTheBanner) {
    // Set before loading, to imitate a level entered from a paused one. Leaving the level does not
    // restore the time scale, so the start has to.
    Time::set_timeScale(0);
    AudioListener::set_volume(0);
    LoadQuest({0, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(ads->Count("ShowSmartBanner"), 1);
}

// Two rounds of pause and resume give two interstitials and four clicks, one for each call.
TEST_F(GameManagerTest, PauseShowsAnInterstitialEveryTimeAndStopsTimeAndSound) {
    LoadQuest({0, 0, 0});
    Step();
    game->PauseGame();
    EXPECT_TRUE(game->PauseWindow->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    game->ResumeGame();
    game->PauseGame();
    // The fake counts requests, so a request made without asking first whether an ad is ready is
    // counted as well.
    EXPECT_EQ(ads->Count("ShowInterstitial"), 2) << "no availability test of its own";
    game->ResumeGame();
    EXPECT_FALSE(game->PauseWindow->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(sounds->Count("click"), 4);
}

TEST_F(GameManagerTest, SecretModePromptPausesUntilClosed) {
    LoadQuest({0, 0, 0});
    Step();
    game->ToggleSecretModePromptWindow(true);
    EXPECT_TRUE(game->SecretModePromptWindow->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // Opening the prompt is silent and closing it clicks, unlike the pause window, which clicks
    // both ways.
    EXPECT_EQ(sounds->Count("click"), 0);
    game->ToggleSecretModePromptWindow(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(sounds->Count("click"), 1);
}

// The operation by name and the index of the scene it must ask for.
struct LeaveCase {
    const char* operation;
    int scene;
};

class LeaveLevel : public GameManagerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveLevel, ShowsTheLoaderForItsSceneWithoutRestoringTimeScale) {
    const LeaveCase c = GetParam();
    LoadQuest({0, 0, 0});
    GameObject* loaderObject = Spawn("Loader");
    loaderObject->SetActive(false);
    // Hidden at first, so that its being active afterwards shows that the operation started the
    // load.
    Loading* loading = loaderObject->AddComponent<Loading>();
    game->Loader = loaderObject;
    Step();
    // Leaving happens from a stopped game; the scale must still be 0 afterwards, as the next
    // level's start is what sets it to 1.
    Time::set_timeScale(0);
    // Called through its name as a string, so a renamed operation is caught here at run time and
    // not by the compiler.
    ASSERT_TRUE(game->Call(c.operation));
    EXPECT_EQ(loading->DefaultSceneIndex, c.scene);
    EXPECT_TRUE(loaderObject->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(sounds->Count("click"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LeaveLevel,
                         ::testing::Values(LeaveCase{"Restart", 4}, LeaveCase{"BackToMainMenu", 3},
                                           LeaveCase{"GoToStuntMode", 5}),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST_F(GameManagerTest, RewardedCoinsArriveOnlyWithTheReward) {
    // Stored before the level loads, so that a later 10 proves nothing was added yet.
    keys::Coins.Set(10);
    LoadQuest({0, 0, 0});
    game->RewardedVideoCoins = 50;
    ads->rewardedReady = true;
    Step();
    game->OnClickRewardedVideo();
    // The window comes with the request, but the coins wait for the callback.
    EXPECT_TRUE(game->RewardedCoinsAddedWindow->activeSelf()) << "shown when the video is requested";
    EXPECT_EQ(keys::Coins.Get(), 10);
    ASSERT_TRUE(ads->pendingReward);
    // The fake keeps the callback and the test runs it by hand, as a finished video would: 10 + 50
    // = 60.
    ads->pendingReward();
    EXPECT_EQ(keys::Coins.Get(), 60);
    game->CloseRewardedCoinsAddedWindow();
    EXPECT_FALSE(game->RewardedCoinsAddedWindow->activeSelf());
}

// rewardedReady is not set here, so the request ends at the availability test: no video is asked
// for and the coins stay at 10.
TEST_F(GameManagerTest, NoRewardedVideoShowsTheNotAvailableWindowAndAddsNothing) {
    keys::Coins.Set(10);
    LoadQuest({0, 0, 0});
    game->RewardedVideoCoins = 50;
    Step();
    game->OnClickRewardedVideo();
    EXPECT_TRUE(game->RewardedVideoNotAvailableWindow->activeSelf());
    EXPECT_FALSE(game->RewardedCoinsAddedWindow->activeSelf());
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 0);
    EXPECT_EQ(keys::Coins.Get(), 10);
}

TEST_F(GameManagerTest, ARewardAfterTheLevelIsGoneIsDropped) {
    LoadQuest({0, 0, 0});
    ads->rewardedReady = true;
    Step();
    game->OnClickRewardedVideo();
    // Copied out before the level goes, so that it can still be called when the game manager it
    // was made by no longer exists.
    auto reward = ads->pendingReward;
    LoadMenu(0);
    reward();  // the controller is gone: nothing to add it to, and nothing breaks
    EXPECT_EQ(keys::Coins.Get(), 0);
}

TEST_F(GameManagerTest, SmallOperations) {
    LoadQuest({0, 0, 0});
    RunStartSequence();
    game->playerTransform = Spawn("Weather");
    game->Weatherposset();
    // The object is moved onto the vehicle as well as attached, in contrast to WeatherSytemJob,
    // which leaves it where it stood.
    EXPECT_EQ(game->playerTransform->transform()->parent(), Vehicle()->transform());
    EXPECT_TRUE(Near(game->playerTransform->transform()->position(), Vehicle()->transform()->position()));

    game->ToggleMapUI(false);
    EXPECT_FALSE(game->PlayerHUD->activeSelf());
    EXPECT_FALSE(game->SubControls->activeSelf());
    game->Completetaturial();
    EXPECT_EQ(keys::first.Get(), 1);
    game->ActivateAnimalDecoy(1);
    EXPECT_TRUE(carriedAnimals[1]->activeSelf());
    // The fixture has two carried animals, so index 5 lies outside the array; animal 1 stays on
    // until DeactivateAnimalDecoy turns it off.
    game->ActivateAnimalDecoy(5);  // no such animal: reported, nothing else
    EXPECT_TRUE(Logged("GameManager.AnimalDecoys[5] is missing (2 entries)"));
    game->DeactivateAnimalDecoy();
    EXPECT_FALSE(carriedAnimals[1]->activeSelf());
}

TEST_F(GameManagerTest, NoRouteLineIsTracedOnceAndNothingIsAimed) {
    LoadQuest({0, 0, 0});
    // The route line is removed before the start sequence, so the first attempt to aim already
    // finds none.
    Object::Destroy(route->gameObject());
    RunStartSequence();
    // More frames give a message repeated per frame the chance to show up in the count.
    Step(5);
    auto lines = TraceLines("level");
    // The aiming line must appear exactly once, while the one for the pick-up placement, a message
    // of its own, need only be present.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SetTarget: no route line, nothing aimed"), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "endTransform = PickUpPoint: no route line, nothing aimed"),
              lines.end());
}

}  // namespace
}  // namespace fh::test
