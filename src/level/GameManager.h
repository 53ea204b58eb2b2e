#pragma once
#include <vector>

#include "platform/core/Link.h"
#include "level/MapScreen.h"
#include "level/RouteTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fh {

// The level's game controller: owns the playable objects and switches the player
// between the farm owner on foot and the vehicles, holds the shared HUD pieces,
// keeps the route aimed while navigation is on, and leaves the level.
class GameManager : public Behaviour {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    GameManager();

    // The live game controller; the last created wins.
    static GameManager* Instance();

    Ref<GameObject> ActivePlayer;  // the object the player controls now
    Ref<GameObject> playerTransform;
    Ref<GameObject> StartingTransform;
    Ref<GameObject> FarmOwnerPlayer, TruckDriverPlayer;
    Ref<GameObject> TruckPlayer, TruckPlayerhighway, TruckPlayerjeep, TruckPlayerpickup;
    Ref<GameObject> BigTruckDriverPlayer, BigTruckPlayer;
    Ref<GameObject> HelicopterPilotPlayer, HelicopterPlayer;
    Ref<GameObject> AllControls;
    Ref<GameObject> PlayerHudItems, PlayerHUD;
    Ref<GameObject> SubControls;
    Ref<GameObject> NavigationMap;
    bool MapNavigationActive = false;  // while set the route is re-aimed every frame
    Link<IRouteTarget> MapTarget;
    Link<IMapScreen> MapInterface;
    Ref<GameObject> PlayerLineRenderer, TruckLineRenderer, MapNavigationControl;
    Ref<GameObject> FarmOwnerPlayerControls, TruckDriverPlayerControls, TruckControls, BigTruckDriverPlayerControls,
        BigTruckControls, HelicopterPilotPlayerControls, HelicopterControls;
    Ref<GameObject> FarmOwnerCamera, FarmOwnerCameracity, TruckDriverCamera, TruckCamera, BigTruckDriverCamera,
        BigTruckCamera, HelicopterPilotCamera, HelicopterCamera;
    std::vector<Ref<GameObject>> Levelstart;  // small trucks' start places, by quest 0 to 10
    Ref<GameObject> TruckDecoy, BigTruckDecoy, HelicopterDecoy;
    Ref<GameObject> isvechicleonoff;
    Ref<GameObject> PlayerStartingTransform;
    std::vector<Ref<GameObject>> AnimalDecoys;  // the animal carried on the vehicle, by animal type
    Ref<GameObject> HelicopterCage;
    Ref<GameObject> Loader;  // its loading screen loads the scene of its DefaultSceneIndex when shown
    Ref<GameObject> PauseWindow;
    std::vector<Ref<GameObject>> levelpointsone;
    Ref<GameObject> RescueMeter, RescueMeterM;
    Ref<Image> RescueMeterFill;
    int RewardedVideoCoins = 0;
    Ref<GameObject> RewardedVideoNotAvailableWindow, RewardedCoinsAddedWindow, SecretModePromptWindow;
    Ref<Text> CountDownText, CountDownTextp, CountDownTextM;
    bool isFinish = false, FinisheD = false, Score = false, canLoadinnn = true;
    bool isFinishp = false, FinisheDp = false, Scorep = false, canLoadinnnp = true;
    bool isFinishM = false, FinisheDM = false, ScoreM = false, canLoadinnnM = true;
    Ref<GameObject> TimerCountMenp, TimerCountMen, TimerCountMenM;
    Ref<GameObject> Helitarget;  // the helicopter pointer's target
    Ref<GameObject> HelitargetT, HelitargetBT;
    Ref<GameObject> taturial;
    Ref<GameObject> controls;  // driving controls, hidden while loading and unloading
    Ref<GameObject> controlsalltime;
    Ref<GameObject> maap;
    bool iscompleteonetime = true, iscompleteonetimeCC = true;
    Ref<GameObject> ENV;
    int gameplayenviornment = 0;
    Ref<GameObject> isanimal;
    Ref<GameObject> city, farm;
    std::vector<Ref<GameObject>> notification;
    Vector3 PLAyerSpawningOffset{};
    bool isplayerbool = true;

    // Creation: publishes the controller and checks the designer arrays against the quest list.
    void Awake() override;
    // Start: full speed and sound, and the banner.
    void Start() override;
    // Every frame: the route follows its end target while navigation is on.
    void Update() override;

    void ToggleAllControls(bool Switch);
    void TogglePlayerHudItems(bool Switch);
    void SwitchToTruck();
    void SwitchToBigTruck();
    void SwitchToHelicopter();
    void SwitchToPlayer();
    // The vehicle of a quest character: 0 a truck, 1 the big truck, 2 the helicopter; any other switches nothing.
    void SwitchToQuestVehicle(int character);
    void DeactivateAnimalDecoy();
    void ActivateAnimalDecoy(int i);
    void ToggleHelicopterCage(bool State);
    void ActivateTruckDecoy();
    void ToggleRescueMeter(bool State);
    void ToggleRescueMeterM(bool State);
    void ToggleMapUI(bool State);
    void ToggleSecretModePromptWindow(bool State);
    void PauseGame();
    void ResumeGame();
    void Restart();
    void BackToMainMenu();
    void GoToStuntMode();
    void alla();
    void OnClickRewardedVideo();
    void AddCash();
    void CloseRewardedCoinsAddedWindow();
    void CloseRewardedNotAvailableWindow();
    void Weatherposset();
    void taturioal();
    void Completetaturial();

private:
    void LoadScene(int buildIndex);
    void SetPaused(bool paused);

    bool routeMissingTraced_ = false;
};

}  // namespace fh
