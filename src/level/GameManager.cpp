#include "level/GameManager.h"

#include <string>

#include "ads/AdService.h"
#include "level/DesignerArrays.h"
#include "level/Placement.h"
#include "level/QuestContentCheck.h"
#include "level/QuestIntro.h"
#include "level/QuestManager.h"
#include "level/SoundManagerLink.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

constexpr int kMenuScene = 3;
constexpr int kLevelScene = 4;
constexpr int kRampScene = 5;

ProcessWide<Ref<GameManager>>& InstanceSlot() {
    static ProcessWide<Ref<GameManager>> slot;
    return slot;
}

Camera* CameraAmongChildren(const Ref<GameObject>& rig) {
    return rig ? rig->GetComponentInChildren<Camera>() : nullptr;
}

Camera* CameraOn(const Ref<GameObject>& rig) { return rig ? rig->GetComponent<Camera>() : nullptr; }

}  // namespace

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

GameManager* GameManager::Instance() { return InstanceSlot().get().get(); }

void GameManager::Awake() {
    InstanceSlot() = Ref<GameManager>(this);
    // Whichever of the two controllers is created second checks the pair.
    if (QuestManager* quests = QuestManager::Instance()) QuestContent::CheckGameController(*quests, *this);
}

void GameManager::Start() {
    Time::set_timeScale(1.0f);
    AudioListener::set_volume(1.0f);
    AdService::ShowSmartBanner();
}

void GameManager::Update() {
    if (!MapNavigationActive) return;
    bool aimed = RouteTarget::ReAim();
    if (!aimed && !routeMissingTraced_) Trace::Emit("level", "SetTarget: no route line, nothing aimed");
    routeMissingTraced_ = !aimed;
}

void GameManager::ToggleAllControls(bool Switch) { Place::Show(AllControls, Switch); }

void GameManager::TogglePlayerHudItems(bool Switch) { Place::Show(PlayerHudItems, Switch); }

// Quest numbers 10 and above have no truck of their own: the first truck is put
// on the last start place (quest 10) or on the parked decoy, and the highway
// truck is driven from wherever it stands.
void GameManager::PlaceTruckOfQuest(int quest) {
    auto start = [this](int i) { return EntryAt(Levelstart, i, *this, "GameManager.Levelstart"); };
    if (quest >= 0 && quest <= 2) Place::PositionRotation(start(quest), TruckPlayer.get());
    else if (quest == 3) Place::PositionRotation(start(3), TruckPlayerjeep.get());
    else if (quest == 4) Place::PositionRotation(start(4), TruckPlayerpickup.get());
    else if (quest >= 5 && quest <= 9) Place::PositionRotation(start(quest), TruckPlayerhighway.get());
    else if (quest == 10) Place::PositionRotation(start(10), TruckPlayer.get());
    else Place::PositionRotation(TruckDecoy, TruckPlayer);
}

GameObject* GameManager::ChooseTruckOfQuest(int quest) {
    if (quest >= 0 && quest <= 2) return TruckPlayer.get();
    if (quest == 3) return TruckPlayerjeep.get();
    if (quest == 4) {
        Place::Show(TruckPlayer, false);
        Place::Show(TruckPlayerjeep, false);
        return TruckPlayerpickup.get();
    }
    Place::Show(TruckPlayer, false);
    return TruckPlayerhighway.get();
}

void GameManager::FollowOnMap(GameObject* player, Camera* camera) {
    IMapScreen* map = MapInterface.get();
    if (!map) {
        Trace::Emit("level", "MapInterface: no map screen, nothing followed");
        return;
    }
    map->set_player(player);
    map->set_camera(camera);
}

void GameManager::Release(GameObject* vehicle) {
    if (!vehicle) return;
    if (auto* body = vehicle->GetComponent<Rigidbody>()) body->set_isKinematic(false);
}

void GameManager::SwitchToTruck() {
    QuestManager* quests = QuestManager::Instance();
    if (!quests) {
        Debug::LogError("SwitchToTruck: no quest manager, so no truck to choose");
        return;
    }
    int quest = quests->CurrentQuest;
    Place::Show(maap, true);
    PlaceTruckOfQuest(quest);
    GameObject* truck = ChooseTruckOfQuest(quest);
    Place::Show(truck, true);
    ActivePlayer = truck;
    Place::Show(TruckDecoy, false);
    Place::Show(TruckCamera, true);
    Place::Show(TruckDriverPlayer, false);
    Place::Show(TruckDriverCamera, false);
    Place::Show(TruckDriverPlayerControls, false);
    Place::Show(TruckControls, true);
    Release(ActivePlayer.get());
    FollowOnMap(ActivePlayer.get(), CameraAmongChildren(TruckCamera));
    MapNavigationActive = true;
    for (auto* hidden : {&HelicopterPlayer, &HelicopterCamera, &BigTruckPlayer, &BigTruckCamera, &HelicopterControls})
        Place::Show(*hidden, false);
}

void GameManager::SwitchToBigTruck() {
    Place::Show(maap, true);
    Place::Show(controlsalltime, true);
    Place::PositionRotation(BigTruckDecoy, BigTruckPlayer);
    Place::Show(BigTruckDecoy, false);
    Place::Show(BigTruckPlayer, true);
    Place::Show(BigTruckCamera, true);
    Place::Show(BigTruckDriverPlayer, false);
    Place::Show(BigTruckDriverCamera, false);
    Place::Show(BigTruckDriverPlayerControls, false);
    Place::Show(BigTruckControls, true);
    ActivePlayer = BigTruckPlayer;
    Release(ActivePlayer.get());
    FollowOnMap(ActivePlayer.get(), CameraAmongChildren(BigTruckCamera));
    MapNavigationActive = true;
    for (auto* hidden : {&TruckPlayer, &TruckCamera, &HelicopterPlayer, &HelicopterCamera, &HelicopterControls})
        Place::Show(*hidden, false);
}

void GameManager::SwitchToHelicopter() {
    Place::PositionRotation(HelicopterDecoy, HelicopterPlayer);
    Place::Show(HelicopterDecoy, false);
    Place::Show(HelicopterPlayer, true);
    Place::Show(HelicopterCamera, true);
    Place::Show(HelicopterPilotPlayer, false);
    Place::Show(HelicopterPilotCamera, false);
    Place::Show(HelicopterPilotPlayerControls, false);
    Place::Show(HelicopterControls, true);
    ActivePlayer = HelicopterPlayer;
    FollowOnMap(ActivePlayer.get(), CameraOn(HelicopterCamera));
    Release(ActivePlayer.get());
    // The helicopter flies straight, without the road route.
    MapNavigationActive = false;
    for (auto* hidden :
         {&BigTruckPlayer, &BigTruckCamera, &TruckPlayer, &TruckCamera, &TruckControls, &BigTruckControls})
        Place::Show(*hidden, false);
}

void GameManager::SwitchToPlayer() {
    Place::PositionRotation(StartingTransform, FarmOwnerPlayer);
    Place::Show(TruckDecoy, true);
    Place::Show(TruckPlayer, false);
    Place::Show(HelicopterDecoy, true);
    Place::Show(HelicopterPlayer, false);
    Place::Show(BigTruckDecoy, true);
    Place::Show(BigTruckPlayer, false);
    Place::Show(FarmOwnerPlayer, true);
    Place::Show(FarmOwnerCamera, true);
    for (auto* hidden : {&TruckCamera, &BigTruckCamera, &HelicopterCamera}) Place::Show(*hidden, false);
    Place::Show(FarmOwnerPlayerControls, true);
    for (auto* hidden : {&TruckControls, &BigTruckControls, &HelicopterControls}) Place::Show(*hidden, false);
    MapNavigationActive = false;
    FollowOnMap(FarmOwnerPlayer.get(), CameraOn(FarmOwnerCamera));
    QuestIntro::ResetQuestData();
    ActivePlayer = FarmOwnerPlayer;
}

void GameManager::DeactivateAnimalDecoy() {
    for (auto& decoy : AnimalDecoys) Place::Show(decoy, false);
}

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

void GameManager::SetPaused(bool paused) {
    Time::set_timeScale(paused ? 0.0f : 1.0f);
    AudioListener::set_volume(paused ? 0.0f : 1.0f);
}

void GameManager::ToggleSecretModePromptWindow(bool State) {
    Place::Show(SecretModePromptWindow, State);
    SetPaused(State);
    if (!State) Sounds::PlayButtonClickSound();
}

void GameManager::PauseGame() {
    Place::Show(PauseWindow, true);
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
    Loading* loading = Loader ? Loader->GetComponent<Loading>() : nullptr;
    if (!loading) {
        Debug::LogError("GameManager: Loader has no loading screen; scene " + std::to_string(buildIndex) +
                        " not loaded");
        return;
    }
    loading->DefaultSceneIndex = buildIndex;
    Loader->SetActive(true);
    Sounds::PlayButtonClickSound();
}

void GameManager::Restart() { LoadScene(kLevelScene); }

void GameManager::BackToMainMenu() { LoadScene(kMenuScene); }

void GameManager::GoToStuntMode() { LoadScene(kRampScene); }

void GameManager::OnClickRewardedVideo() {
    if (AdService::IsRewardedVideoAvailable()) {
        // The reward may come after this controller's scene is gone.
        Ref<GameManager> self(this);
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
    anchor->transform()->SetParent(player->transform());
    anchor->transform()->set_position(player->transform()->position());
}

void GameManager::taturioal() { Place::Show(isanimal, false); }

void GameManager::Completetaturial() { keys::first.Set(1); }

}  // namespace fh
