#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelSelection.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ProcessWide.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Text.h"

namespace fh {

namespace keys {
class NumberedIntKey;
}

// The menu scene's controller: switches the menu's windows, leaves the menu
// through its loading screen, runs the truck and animal galleries of the shop and
// the level list, opens the web pages and offers a video for coins. Almost every
// operation is bound to a button of the scene; each is also registered by name.
//
// The level scene reads and raises `currentlevel` after the menu scene is gone: the
// controller registers itself with LevelSelection, which keeps it readable until
// the next menu controller replaces it.
class MainMenuController : public Behaviour, public ILevelSelection {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    // Where the shop moves an animal's list button: raised for the one shown, down for the rest.
    static constexpr float kRaisedAnimalButtonY = -51.0f;
    static constexpr float kLoweredAnimalButtonY = -79.61933f;
    // Cash the bound AddCash adds each time.
    static constexpr int kAddCashAmount = 1000;

    MainMenuController();

    // The live menu controller of the loaded menu scene; null once that scene is gone
    // (the level number stays reachable through LevelSelection).
    static MainMenuController* Instance();

    bool DeveloperOveride = false;  // development switch: the menu shows no interstitials
    Ref<GameObject> MainMenuWindow;
    Ref<GameObject> ModeSelectionWindow;
    Ref<GameObject> ModeSelectionWindowlevels1;  // the level selection
    Ref<GameObject> GameModesWindow;
    Ref<GameObject> SuperStuntModeWindow;
    Ref<GameObject> TruckSelectionUI, BigTruckSelectionUI, HelicopterSelectionUI;
    Ref<GameObject> TruckSelectionObject, BigTruckSelectionObject, HelicopterSelectionObject;
    Ref<GameObject> ExitWindow;
    Ref<GameObject> Loader;  // carries the Loading component that changes scene when shown
    Ref<GameObject> SecretModeWindow;
    bool GameModesEnabled = false;
    int currentlevel = 0;  // the level chosen in the level list, 0-based

    // The shop's truck gallery.
    int truckindex = 0;
    Ref<GameObject> trucks, truckssa, truckspower;  // one child per truck each, same order
    Ref<GameObject> nextbutton, prevbutton;
    std::vector<Ref<GameObject>> truckselection;
    int GG = 0;
    Ref<GameObject> purchaseScnerio, equipButton;  // shared by both galleries
    std::vector<int> truckPrices, DiamondsPrices;
    Ref<Text> PriceText, PriceDiamonds;
    Ref<Text> CashText, DiamondsText;
    std::vector<Ref<GameObject>> Truckindexxred;  // entries 1 to 10: the "not owned" markers

    // The shop's animal gallery.
    int animalIndex = 0;
    Ref<GameObject> AnimalContent;
    Ref<GameObject> animals, animalsa, animalsPower;  // one child per animal each, same order
    Ref<GameObject> nextButtonanimal, PrevButtonanimals;
    std::vector<int> animalsPrices, animalsdiamondsPrices;
    Ref<Text> PriceTextanimals, PriceDiamondsanimals;
    Ref<GameObject> purchaseScnerioanimals, equipButtonanimalss;

    // The level list.
    std::vector<Ref<GameObject>> levelsButtonmain;  // one marker per level: the highest reached
    Ref<GameObject> LevelsContent, Levelscontent;
    int AA = 0;
    int RewardedVideoCoins = 0;
    Ref<GameObject> btncontainer;  // one level button per child
    std::vector<Ref<GameObject>> Levelsbutton;
    std::vector<Ref<GameObject>> lockbuttonlevelselection;
    Ref<Camera> screenspace;

    // The web pages the menu opens in the browser.
    std::string PrivacyPolicyAddress;
    std::string StorePageAddress;
    std::string DeveloperPageAddress;

    // Values of the class, kept across menu loads (reset with a new engine).
    static ProcessWide<int>& currentveh();
    static ProcessWide<int>& totalCash();
    static ProcessWide<int>& totalDiamonds();
    static ProcessWide<int>& CounterforUnlockAllGuns();
    static ProcessWide<int>& currentCash();
    static ProcessWide<bool>& startanimalcheck();
    static ProcessWide<int>& unlocklevels();
    static ProcessWide<int>& Totalunlockedlevels();

    void Awake() override;
    void Start() override;

    // ILevelSelection: the level number, also after the menu scene is gone.
    int chosenLevel() const override { return currentlevel; }
    void set_chosenLevel(int level) override { currentlevel = level; }

    // Screen flow.
    void GoToOpenWorldTruckSelection();
    void BackFromOpenWorldTruckSelection();
    void GoToBigTruckSelection();
    void ActivateBigTruckSelectionUI();
    void BackToTruckSelection();
    void ActivateTruckSelectionUI();
    void GoToHelicopterSelection();
    void BackFromModeSelection();
    void GoToGameModes();
    void BackFromGameModes();
    void ActivateHelicopterSelectionUI();
    void BackToBigTruckSelection();
    void ReverseActivateBigTruckSelectionUI();
    void GoToHeli();
    void ToggleExit(bool State);
    void CloseSecretModePropmtWindow();
    void UnlockSecretModePromptWindow();

    // Leaving the menu through the loading screen, or quitting.
    void Play();
    void LoadOpenWorldGameplay();
    void LoadStuntModeGamePlay();
    void RestartScene();
    void Dead();

    // Ads, pages, sounds, wallets.
    void OnClickRewardedVideo();
    void AddCasha();
    void Rwardedvideo();
    void OpenPrivacyPolicyLink();
    void RateUs();
    void MoreGames();
    void PlayButtonSound();
    void Shop();
    void OpenStuntModeUI();
    void Scoredisplay();
    void AddCash();

    // The shop.
    void ButtonsArgument(const std::string& btn);
    void truckAssembler();
    void truckAssemblera();
    void animalassembler();
    void Purchase();
    void Purchaseanimals();
    void ChecktruckSelected(int id);
    void Checkcurrentanimal(int id);
    void Nexttruck();
    void Nprevtruck();
    void Nectanimals();
    void Prevanimals();
    void truckcheck();
    void truckset();
    void isanimalin();
    // Moves the current animal's list button to height `y`, keeping its horizontal place.
    void MoveAnimalButton(float y);

    // The level list.
    void Levels(int cLevel);
    void modeselection(int mode);
    void newlevelssytem(int level);
    void checkunlocklevel();

private:
    static constexpr int kLoaderTargetUnchanged = -1;

    void ShowInterstitialUnlessOverridden();
    void ShowLoader(int buildIndex);
    static bool CanAfford(int cash, int diamonds);
    static bool AlreadyOwned(const keys::NumberedIntKey& owned);
    static void Pay(int cash, int diamonds);
    bool ClampToGallery(int& index, const Ref<GameObject>& gallery, const Ref<GameObject>& next,
                        const Ref<GameObject>& prev, std::string_view what);
    void ShowTruckOffer();
    void HideTruckMarker(int truck);
    void SetUpTruckGallery();
    void UnlockLevelButtons();
};

}  // namespace fh
