/*
 * Moves the player between the farm owner on foot and the vehicles by showing and hiding scene
 * objects, and runs the level's pause, scene change, reward and HUD actions. What differs between
 * vehicles sits in constant tables of member pointers: SwitchTo reads one table to bring a vehicle
 * out, and SwitchToPlayer walks the same tables to put them away. Both set ActivePlayer,
 * MapNavigationActive and what the map screen follows, and Update re-aims the route while that
 * flag is on. Pausing works through the global time scale and listener volume, which Start sets
 * back to full.
 */
#include "level/GameManager.h"

#include <array>
#include <string>

#include "ads/AdService.h"
#include "common/Placement.h"
#include "common/SceneNames.h"
#include "level/DesignerArrays.h"
#include "level/QuestContentCheck.h"
#include "level/QuestIntro.h"
#include "level/QuestManager.h"
#include "common/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

// An empty rig gives null, which FollowOnMap then hands to the map screen as the camera.
Camera* CameraAmongChildren(const Ref<GameObject>& rig) {
    return rig ? rig->GetComponentInChildren<Camera>() : nullptr;
}

Camera* CameraOn(const Ref<GameObject>& rig) { return rig ? rig->GetComponent<Camera>() : nullptr; }

}  // namespace

// The strings are keys separate from the method names: renaming a method leaves its key alone, and
// whatever calls by name depends on the key. The lambdas hold a bare this, so they are valid only
// while the controller lives.
GameManager::GameManager() {
    Operation("SwitchToTruck", [this] { SwitchToTruck(); });
    Operation("SwitchToBigTruck", [this] { SwitchToBigTruck(); });
    Operation("SwitchToHelicopter", [this] { SwitchToHelicopter(); });
    Operation("SwitchToPlayer", [this] { SwitchToPlayer(); });
    Operation("DeactivateAnimalDecoy", [this] { DeactivateAnimalDecoy(); });
    Operation("ActivateTruckDecoy", [this] { ActivateTruckDecoy(); });
    Operation("PauseGame", [this] { PauseGame(); });
    Operation("ResumeGame", [this] { ResumeGame(); });
    Operation("Restart", [this] { Restart(); });
    Operation("BackToMainMenu", [this] { BackToMainMenu(); });
    Operation("GoToStuntMode", [this] { GoToStuntMode(); });
    Operation("alla", [this] { alla(); });
    Operation("OnClickRewardedVideo", [this] { OnClickRewardedVideo(); });
    Operation("AddCash", [this] { AddCash(); });
    Operation("CloseRewardedCoinsAddedWindow", [this] { CloseRewardedCoinsAddedWindow(); });
    Operation("CloseRewardedNotAvailableWindow", [this] { CloseRewardedNotAvailableWindow(); });
    Operation("Weatherposset", [this] { Weatherposset(); });
    Operation("taturioal", [this] { taturioal(); });
    Operation("Completetaturial", [this] { Completetaturial(); });
}

GameManager* GameManager::Instance() { return Registration<GameManager>::Get(); }

void GameManager::Awake() {
    // Publishing comes before the check, so that a quest manager waking later finds this
    // controller and can run the check from its side.
    Registration<GameManager>::Register(*this, *this);
    // Whichever of the two controllers is created second checks the pair.
    if (QuestManager* quests = QuestManager::Instance()) QuestContent::CheckGameController(*quests, *this);
}

void GameManager::Start() {
    // Time scale and volume are global and outlast a scene. Restart from the pause window leaves
    // both at 0, so without these two lines the reloaded level would begin frozen and silent.
    Time::set_timeScale(1.0f);
    AudioListener::set_volume(1.0f);
    AdService::ShowSmartBanner();
}

void GameManager::Update() {
    if (!MapNavigationActive) return;
    bool aimed = RouteTarget::ReAim();
    // The flag limits the trace to the first frame of a run of failures: if aiming fails in frames
    // 1 to 3, works in 4 and fails in 5, frames 1 and 5 are traced.
    if (!aimed && !routeMissingTraced_) Trace::Emit("level", "SetTarget: no route line, nothing aimed");
    routeMissingTraced_ = !aimed;
}

void GameManager::ToggleAllControls(bool Switch) { Place::Show(AllControls, Switch); }

void GameManager::TogglePlayerHudItems(bool Switch) { Place::Show(PlayerHudItems, Switch); }

namespace {

using Field = Ref<GameObject> GameManager::*;

constexpr int kNoQuest = -1;

// A playable vehicle and what comes with it: its parked decoy, camera rig and
// controls, the driver who stands by it on foot, and what a switch to it shows
// first and hides last. Empty entries end the lists.
struct VehicleRig {
    bool chosenByQuest;  // the small trucks: which one depends on the quest number
    Field vehicle;       // for the small trucks, the one parked when the player is back on foot
    Field decoy;
    Field camera;
    bool cameraOnChild;  // the map screen follows the camera among the rig's children, else the rig's own
    Field driver, driverCamera, driverControls;
    Field controls;
    bool followsRoute;  // the helicopter flies straight, without the road route
    std::array<Field, 2> shownFirst;
    std::array<Field, 6> hiddenAfter;
};

// The values are matched to VehicleRig's fields by position, and many of those share one type, so
// the compiler would not notice two swapped entries. TruckPlayer stands here for all the small
// trucks, because BringOutTruckOfQuest finds the one to drive.
constexpr VehicleRig kTruckRig{
    true,
    &GameManager::TruckPlayer,
    &GameManager::TruckDecoy,
    &GameManager::TruckCamera,
    true,
    &GameManager::TruckDriverPlayer,
    &GameManager::TruckDriverCamera,
    &GameManager::TruckDriverPlayerControls,
    &GameManager::TruckControls,
    true,
    {&GameManager::maap},
    {&GameManager::HelicopterPlayer, &GameManager::HelicopterCamera, &GameManager::BigTruckPlayer,
     &GameManager::BigTruckCamera, &GameManager::HelicopterControls},
};

// Leaves the small trucks' controls as they were.
constexpr VehicleRig kBigTruckRig{
    false,
    &GameManager::BigTruckPlayer,
    &GameManager::BigTruckDecoy,
    &GameManager::BigTruckCamera,
    true,
    &GameManager::BigTruckDriverPlayer,
    &GameManager::BigTruckDriverCamera,
    &GameManager::BigTruckDriverPlayerControls,
    &GameManager::BigTruckControls,
    true,
    {&GameManager::maap, &GameManager::controlsalltime},
    {&GameManager::TruckPlayer, &GameManager::TruckCamera, &GameManager::HelicopterPlayer,
     &GameManager::HelicopterCamera, &GameManager::HelicopterControls},
};

// Leaves the jeep, pick-up and highway trucks as they were.
constexpr VehicleRig kHelicopterRig{
    false,
    &GameManager::HelicopterPlayer,
    &GameManager::HelicopterDecoy,
    &GameManager::HelicopterCamera,
    false,
    &GameManager::HelicopterPilotPlayer,
    &GameManager::HelicopterPilotCamera,
    &GameManager::HelicopterPilotPlayerControls,
    &GameManager::HelicopterControls,
    false,
    {},
    {&GameManager::BigTruckPlayer, &GameManager::BigTruckCamera, &GameManager::TruckPlayer,
     &GameManager::TruckCamera, &GameManager::TruckControls, &GameManager::BigTruckControls},
};

// SwitchToPlayer walks this list; a rig left out of it would keep its vehicle, camera and controls
// on show once the player is back on foot.
constexpr std::array<const VehicleRig*, 3> kRigs{&kTruckRig, &kBigTruckRig, &kHelicopterRig};

template <size_t N>
void ShowAll(GameManager& game, const std::array<Field, N>& fields, bool shown) {
    // Unfilled array slots are null member pointers, which must not be dereferenced. kTruckRig
    // fills one of its two shownFirst slots, so the second is skipped here.
    for (Field field : fields)
        if (field) Place::Show(game.*field, shown);
}

// Quest numbers 10 and above have no truck of their own: the first truck is put
// on the last start place (quest 10) or on the parked decoy, and the highway
// truck is driven from wherever it stands.
void PlaceTruckOfQuest(GameManager& game, int quest) {
    // The quest number is itself the index: quest 7 puts the highway truck on entry 7. Negative
    // numbers, like those above 10, reach the last branch and use the decoy's place.
    auto start = [&game](int i) { return EntryAt(game.Levelstart, i, game, "GameManager.Levelstart"); };
    if (quest >= 0 && quest <= 2) Place::PositionRotation(start(quest), game.TruckPlayer.get());
    else if (quest == 3) Place::PositionRotation(start(3), game.TruckPlayerjeep.get());
    else if (quest == 4) Place::PositionRotation(start(4), game.TruckPlayerpickup.get());
    else if (quest >= 5 && quest <= 9) Place::PositionRotation(start(quest), game.TruckPlayerhighway.get());
    else if (quest == 10) Place::PositionRotation(start(10), game.TruckPlayer.get());
    else Place::PositionRotation(game.TruckDecoy, game.TruckPlayer);
}

// Besides choosing, this hides trucks that must not stay beside the chosen one, so it is not a
// plain lookup. For quests 0 to 9 its ranges must match those of PlaceTruckOfQuest, or the truck
// placed would not be the truck driven.
GameObject* ChooseTruckOfQuest(GameManager& game, int quest) {
    if (quest >= 0 && quest <= 2) return game.TruckPlayer.get();
    if (quest == 3) return game.TruckPlayerjeep.get();
    if (quest == 4) {
        Place::Show(game.TruckPlayer, false);
        Place::Show(game.TruckPlayerjeep, false);
        return game.TruckPlayerpickup.get();
    }
    Place::Show(game.TruckPlayer, false);
    return game.TruckPlayerhighway.get();
}

// The small truck of the quest, placed, shown, and its decoy hidden.
GameObject* BringOutTruckOfQuest(GameManager& game, int quest) {
    // The truck is moved while it may still be hidden, so that it is already in place when shown.
    PlaceTruckOfQuest(game, quest);
    GameObject* truck = ChooseTruckOfQuest(game, quest);
    Place::Show(truck, true);
    Place::Show(game.TruckDecoy, false);
    return truck;
}

// The vehicle put where its decoy was parked, shown in the decoy's place.
GameObject* BringOutFromDecoy(GameManager& game, const VehicleRig& rig) {
    // The decoy marks the parking place. SwitchToPlayer shows it again without moving it to where
    // the vehicle stopped, so a later switch starts from the decoy, not from the last stop.
    Place::PositionRotation(game.*rig.decoy, game.*rig.vehicle);
    Place::Show(game.*rig.decoy, false);
    Place::Show(game.*rig.vehicle, true);
    return (game.*rig.vehicle).get();
}

// Player and camera are handed over together so the map does not mix the old one with the new. A
// level without a map screen only gets a trace, and the switch carries on.
void FollowOnMap(GameManager& game, GameObject* player, Camera* camera) {
    IMapScreen* map = game.MapInterface.get();
    if (!map) {
        Trace::Emit("level", "MapInterface: no map screen, nothing followed");
        return;
    }
    map->set_player(player);
    map->set_camera(camera);
}

void Release(GameObject* vehicle) {
    if (!vehicle) return;
    // A kinematic body does not respond to forces, so the vehicle is handed back to physics before
    // it is driven. One without a Rigidbody is left as it is.
    if (auto* body = vehicle->GetComponent<Rigidbody>()) body->set_isKinematic(false);
}

// `quest` picks the small truck; the rigs that come from a decoy ignore it.
void SwitchTo(GameManager& game, const VehicleRig& rig, int quest) {
    // With kTruckRig and quest 3, the map object is shown, the jeep is put on start entry 3 and
    // shown, the truck decoy and driver are hidden, and the jeep becomes ActivePlayer with
    // navigation on. The farm owner belongs to no rig and is not touched here;
    // GameStart::LaunchQuest hides him after the switch.
    ShowAll(game, rig.shownFirst, true);
    GameObject* vehicle = rig.chosenByQuest ? BringOutTruckOfQuest(game, quest) : BringOutFromDecoy(game, rig);
    Place::Show(game.*rig.camera, true);
    Place::Show(game.*rig.driver, false);
    Place::Show(game.*rig.driverCamera, false);
    Place::Show(game.*rig.driverControls, false);
    Place::Show(game.*rig.controls, true);
    game.ActivePlayer = vehicle;
    Release(vehicle);
    const Ref<GameObject>& camera = game.*rig.camera;
    FollowOnMap(game, vehicle, rig.cameraOnChild ? CameraAmongChildren(camera) : CameraOn(camera));
    game.MapNavigationActive = rig.followsRoute;
    // Hiding comes last, when the new camera is already on. It also has the final word: an object
    // named both here and among those shown above would end up hidden.
    ShowAll(game, rig.hiddenAfter, false);
}

}  // namespace

void GameManager::SwitchToTruck() {
    // The quest number decides which truck comes out, so without a quest manager the method
    // returns before changing anything and the player keeps the present body.
    QuestManager* quests = QuestManager::Instance();
    if (!quests) {
        Debug::LogError("SwitchToTruck: no quest manager, so no truck to choose");
        return;
    }
    SwitchTo(*this, kTruckRig, quests->CurrentQuest);
}

void GameManager::SwitchToBigTruck() { SwitchTo(*this, kBigTruckRig, kNoQuest); }

void GameManager::SwitchToHelicopter() { SwitchTo(*this, kHelicopterRig, kNoQuest); }

// Every vehicle is parked as its decoy, and the farm owner walks from the start.
void GameManager::SwitchToQuestVehicle(int character) {
    switch (character) {
        case 0: SwitchToTruck(); break;
        case 1: SwitchToBigTruck(); break;
        case 2: SwitchToHelicopter(); break;
        default: break;
    }
}

void GameManager::SwitchToPlayer() {
    // The farm owner reappears at the fixed starting place, not beside the vehicle just left.
    Place::PositionRotation(StartingTransform, FarmOwnerPlayer);
    for (const VehicleRig* rig : kRigs) {
        Place::Show(this->*rig->decoy, true);
        Place::Show(this->*rig->vehicle, false);
    }
    Place::Show(FarmOwnerPlayer, true);
    Place::Show(FarmOwnerCamera, true);
    for (const VehicleRig* rig : kRigs) Place::Show(this->*rig->camera, false);
    Place::Show(FarmOwnerPlayerControls, true);
    for (const VehicleRig* rig : kRigs) Place::Show(this->*rig->controls, false);
    // A caller that wants the route on foot must set this flag after the call, as
    // GameStart::OpensWithStory does for the start-cutscene volume.
    MapNavigationActive = false;
    FollowOnMap(*this, FarmOwnerPlayer.get(), CameraOn(FarmOwnerCamera));
    QuestIntro::ResetQuestData();
    ActivePlayer = FarmOwnerPlayer;
}

void GameManager::DeactivateAnimalDecoy() {
    for (auto& decoy : AnimalDecoys) Place::Show(decoy, false);
}

// The other decoys stay as they are, so DeactivateAnimalDecoy has to come first when only one
// animal should be visible.
void GameManager::ActivateAnimalDecoy(int i) {
    Place::Show(EntryAt(AnimalDecoys, i, *this, "GameManager.AnimalDecoys"), true);
}

void GameManager::ToggleHelicopterCage(bool State) { Place::Show(HelicopterCage, State); }

void GameManager::ActivateTruckDecoy() { Place::Show(TruckDecoy, true); }

void GameManager::ToggleRescueMeter(bool State) { Place::Show(RescueMeter, State); }

void GameManager::ToggleRescueMeterM(bool State) { Place::Show(RescueMeterM, State); }

void GameManager::ToggleMapUI(bool State) {
    Place::Show(PlayerHUD, State);
    Place::Show(SubControls, State);
    Sounds::PlayButtonClickSound();
}

// Pauses are not counted: closing either the pause window or the secret mode prompt resumes play,
// even if the other is still open.
void GameManager::SetPaused(bool paused) {
    Time::set_timeScale(paused ? 0.0f : 1.0f);
    AudioListener::set_volume(paused ? 0.0f : 1.0f);
}

void GameManager::ToggleSecretModePromptWindow(bool State) {
    Place::Show(SecretModePromptWindow, State);
    SetPaused(State);
    // On closing, the volume is back at 1 by now. On opening it has just gone to 0, so a click
    // would not be heard.
    if (!State) Sounds::PlayButtonClickSound();
}

void GameManager::PauseGame() {
    Place::Show(PauseWindow, true);
    // Played before SetPaused turns the volume to 0; ResumeGame uses the reverse order for the
    // same reason.
    Sounds::PlayButtonClickSound();
    AdService::ShowInterstitial();
    SetPaused(true);
}

void GameManager::ResumeGame() {
    Place::Show(PauseWindow, false);
    SetPaused(false);
    Sounds::PlayButtonClickSound();
}

void GameManager::alla() { AdService::ShowInterstitial(); }

// The scene that is loaded sets its own time scale; leaving does not restore it.
void GameManager::LoadScene(int buildIndex) {
    // A missing Loader and a Loader without a Loading component end the same way: an error is
    // logged and the player stays in the current scene.
    Loading* loading = Loader ? Loader->GetComponent<Loading>() : nullptr;
    if (!loading) {
        Debug::LogError("GameManager: Loader has no loading screen; scene " + std::to_string(buildIndex) +
                        " not loaded");
        return;
    }
    // The index has to be set before the loader is shown, because showing it starts the load of
    // whatever scene the index names.
    loading->DefaultSceneIndex = buildIndex;
    Loader->SetActive(true);
    Sounds::PlayButtonClickSound();
}

void GameManager::Restart() { LoadScene(scenes::kLevel); }

void GameManager::BackToMainMenu() { LoadScene(scenes::kMenu); }

void GameManager::GoToStuntMode() { LoadScene(scenes::kRamp); }

void GameManager::OnClickRewardedVideo() {
    if (AdService::IsRewardedVideoAvailable()) {
        // The reward may come after this controller's scene is gone.
        Ref<GameManager> self(this);
        // The callback holds a Ref and looks it up when the reward arrives; if the controller is
        // gone by then, it does nothing.
        AdService::ShowRewardedVideo([self] {
            if (GameManager* game = self.get()) game->AddCash();
        });
        Place::Show(RewardedCoinsAddedWindow, true);
    } else {
        Place::Show(RewardedVideoNotAvailableWindow, true);
    }
    Sounds::PlayButtonClickSound();
}

void GameManager::AddCash() {
    EconomyManager* wallet = EconomyManager::Instance();
    if (!wallet) {
        Debug::LogError("GameManager: no coin wallet in this scene; " + std::to_string(RewardedVideoCoins) +
                        " rewarded coins not added");
        return;
    }
    wallet->AddCoins(RewardedVideoCoins);
}

void GameManager::CloseRewardedCoinsAddedWindow() {
    Place::Show(RewardedCoinsAddedWindow, false);
    Sounds::PlayButtonClickSound();
}

void GameManager::CloseRewardedNotAvailableWindow() {
    Place::Show(RewardedVideoNotAvailableWindow, false);
    Sounds::PlayButtonClickSound();
}

void GameManager::Weatherposset() {
    GameObject* player = ActivePlayer.get();
    GameObject* anchor = playerTransform.get();
    if (!player || !anchor) return;
    // As a child, the anchor travels with the player object, and the next line moves it onto that
    // object's position. The parent is the ActivePlayer of this moment, so after a vehicle switch
    // the anchor stays with the old one until this runs again.
    anchor->transform()->SetParent(player->transform());
    anchor->transform()->set_position(player->transform()->position());
}

void GameManager::taturioal() { Place::Show(isanimal, false); }

void GameManager::Completetaturial() { keys::first.Set(1); }

}  // namespace fh
