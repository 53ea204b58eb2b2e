/*
 * Drives the main menu: it switches windows, starts the loading screen, sells trucks and animals
 * and makes level buttons playable. Buttons reach it through the operations registered in the
 * constructor. The shop works on two indexes, truckindex and animalIndex: the step methods move
 * them, the assembler methods bring them into range and refresh the display, and a purchase acts
 * on whatever they hold. Money is kept twice, in stored keys and in process-wide copies that Start
 * loads and Pay changes together. Awake prepares the galleries before Start reads the wallets.
 */
#include "menu/MainMenuController.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ads/AdService.h"
#include "ads/AnalyticsEvents.h"
#include "ads/AnalyticsLogger.h"
#include "common/Placement.h"
#include "common/SceneNames.h"
#include "level/DesignerArrays.h"
#include "common/SoundManager.h"
#include "menu/BigTruckSelectionController.h"
#include "menu/CheckModesUnlock.h"
#include "menu/IndexChecks.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "platform/services/os/OS.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

// Trucks 1 to 10 have a "not owned" marker in the truck list.
constexpr int kFirstMarkedTruck = 1;
constexpr int kLastMarkedTruck = 10;
// Child of a truck's list button that carries its price.
constexpr int kPriceOverlayChild = 1;

using Command = void (*)(MainMenuController&);

// Pairs a button text with its action. The actions capture nothing, which lets them convert to
// plain function pointers; the menu they work on comes in as the argument.
struct GalleryCommand {
    std::string_view name;
    Command run;
};

// The gallery buttons' commands, by their exact texts.
const std::array<GalleryCommand, 10> kGalleryCommands{{
    {"nextTruck",
     [](MainMenuController& m) {
         // The step comes first because it may leave the gallery's range; truckAssembler then
         // clamps the index, and truckAssemblera selects the matching list button.
         m.Nexttruck();
         m.truckAssembler();
         m.truckAssemblera();
     }},
    {"prevTruck",
     [](MainMenuController& m) {
         m.Nprevtruck();
         m.truckAssembler();
     }},
    {"Buy",
     [](MainMenuController& m) {
         // Despite its name this command takes no payment: it records the shown truck as the
         // current vehicle and hides the gallery. Paying happens under "purchase".
         MainMenuController::currentveh() = m.truckindex;
         Place::Show(m.trucks, false);
     }},
    {"purchase",
     [](MainMenuController& m) {
         m.Purchase();
         m.truckAssemblera();
     }},
    {"SSS",
     [](MainMenuController& m) {
         m.truckAssemblera();
         // Truck 0 is owned from the first start, so its use button can be shown without looking
         // at the key.
         if (m.truckindex != 0) return;
         Place::Show(m.equipButton, true);
         Place::Show(m.purchaseScnerio, false);
     }},
    {"nextanimals",
     [](MainMenuController& m) {
         m.Nectanimals();
         m.animalassembler();
     }},
    {"prevanimals",
     [](MainMenuController& m) {
         m.Prevanimals();
         m.animalassembler();
     }},
    {"nextanimalsa",
     [](MainMenuController& m) {
         m.Nectanimals();
         m.animalassembler();
         // Must follow animalassembler, because the button to move is found by the clamped
         // animalIndex.
         m.MoveAnimalButton(MainMenuController::kRaisedAnimalButtonY);
     }},
    {"prevanimalsa",
     [](MainMenuController& m) {
         m.Prevanimals();
         m.animalassembler();
         m.MoveAnimalButton(MainMenuController::kRaisedAnimalButtonY);
     }},
    {"buttondown", [](MainMenuController& m) { m.MoveAnimalButton(MainMenuController::kLoweredAnimalButtonY); }},
}};

// Shows child `index` of `parent` and hides its other children.
void ShowOnlyChild(const Ref<GameObject>& parent, int index) {
    // An index that matches no child hides them all.
    GameObject* go = parent.get();
    if (!go) return;
    const auto& children = go->transform()->children();
    for (std::size_t i = 0; i < children.size(); ++i)
        Place::Show(children[i]->gameObject(), static_cast<int>(i) == index);
}

void SetNumber(const Ref<Text>& text, int value) {
    if (Text* t = text.get()) t->set_text(std::to_string(value));
}

// A price of a designer list, or null with an error line: a missing or negative
// price never buys anything.
const int* PriceAt(const std::vector<int>& prices, int index, const Component& owner, std::string_view field) {
    // Returns a pointer so that a price of 0, which is valid and free, stays distinct from having
    // no price at all.
    const int* found = ItemAt(prices, index, owner, field);
    if (!found) return nullptr;
    const int& price = *found;
    if (price < 0) {
        Debug::LogError(owner.HierarchyPath() + ": " + std::string(field) + "[" + std::to_string(index) + "] is " +
                        std::to_string(price) + ", below 0; not for sale");
        return nullptr;
    }
    return &price;
}

// Accepts null and objects without a Button, so callers can pass on the result of ChildAt
// unchecked.
void SelectButtonOn(GameObject* go) {
    if (Button* button = go ? go->GetComponent<Button>() : nullptr) button->Select();
}

}  // namespace

// Gives each bindable method a name. Some of these names are also used by Invoke calls in this
// class, such as "ActivateBigTruckSelectionUI", so renaming one here means changing the matching
// Invoke as well.
MainMenuController::MainMenuController() {
    Operation("GoToOpenWorldTruckSelection", [this] { GoToOpenWorldTruckSelection(); });
    Operation("BackFromOpenWorldTruckSelection", [this] { BackFromOpenWorldTruckSelection(); });
    Operation("GoToBigTruckSelection", [this] { GoToBigTruckSelection(); });
    Operation("ActivateBigTruckSelectionUI", [this] { ActivateBigTruckSelectionUI(); });
    Operation("BackToTruckSelection", [this] { BackToTruckSelection(); });
    Operation("ActivateTruckSelectionUI", [this] { ActivateTruckSelectionUI(); });
    Operation("GoToHelicopterSelection", [this] { GoToHelicopterSelection(); });
    Operation("BackFromModeSelection", [this] { BackFromModeSelection(); });
    Operation("GoToGameModes", [this] { GoToGameModes(); });
    Operation("BackFromGameModes", [this] { BackFromGameModes(); });
    Operation("ActivateHelicopterSelectionUI", [this] { ActivateHelicopterSelectionUI(); });
    Operation("BackToBigTruckSelection", [this] { BackToBigTruckSelection(); });
    Operation("ReverseActivateBigTruckSelectionUI", [this] { ReverseActivateBigTruckSelectionUI(); });
    Operation("GoToHeli", [this] { GoToHeli(); });
    // The argument is part of the name, so each value a button can pass is an operation of its
    // own.
    Operation("ToggleExit(true)", [this] { ToggleExit(true); });
    Operation("ToggleExit(false)", [this] { ToggleExit(false); });
    Operation("CloseSecretModePropmtWindow", [this] { CloseSecretModePropmtWindow(); });
    Operation("UnlockSecretModePromptWindow", [this] { UnlockSecretModePromptWindow(); });
    Operation("Play", [this] { Play(); });
    Operation("LoadOpenWorldGameplay", [this] { LoadOpenWorldGameplay(); });
    Operation("LoadStuntModeGamePlay", [this] { LoadStuntModeGamePlay(); });
    Operation("RestartScene", [this] { RestartScene(); });
    Operation("Dead", [this] { Dead(); });
    // AddCasha is the video's reward only, so no button can be bound to it.
    Operation("OnClickRewardedVideo", [this] { OnClickRewardedVideo(); });
    Operation("Rwardedvideo", [this] { Rwardedvideo(); });
    Operation("OpenPrivacyPolicyLink", [this] { OpenPrivacyPolicyLink(); });
    Operation("RateUs", [this] { RateUs(); });
    Operation("MoreGames", [this] { MoreGames(); });
    Operation("PlayButtonSound", [this] { PlayButtonSound(); });
    Operation("Shop", [this] { Shop(); });
    Operation("OpenStuntModeUI", [this] { OpenStuntModeUI(); });
    Operation("Scoredisplay", [this] { Scoredisplay(); });
    Operation("AddCash", [this] { AddCash(); });
    // The captured reference points at an element of a table with static storage, so it stays
    // valid after the loop. These operations run the command directly, without the search in
    // ButtonsArgument.
    for (const GalleryCommand& command : kGalleryCommands)
        Operation("ButtonsArgument(" + std::string(command.name) + ")", [this, &command] { command.run(*this); });
    Operation("truckAssembler", [this] { truckAssembler(); });
    Operation("truckAssemblera", [this] { truckAssemblera(); });
    Operation("animalassembler", [this] { animalassembler(); });
    Operation("Purchase", [this] { Purchase(); });
    Operation("Purchaseanimals", [this] { Purchaseanimals(); });
    Operation("Nexttruck", [this] { Nexttruck(); });
    Operation("Nprevtruck", [this] { Nprevtruck(); });
    Operation("Nectanimals", [this] { Nectanimals(); });
    Operation("Prevanimals", [this] { Prevanimals(); });
    // The argument is not used.
    Operation("modeselection", [this] { modeselection(0); });
    Operation("checkunlocklevel", [this] { checkunlocklevel(); });
}

MainMenuController* MainMenuController::Instance() { return Registration<MainMenuController>::Get(); }

// This and the accessors below wrap function-local statics: each value is built on first use, so
// nothing depends on the order in which source files are initialised, and it outlives the menu
// component.
ProcessWide<int>& MainMenuController::currentveh() {
    static ProcessWide<int> value;
    return value;
}
ProcessWide<int>& MainMenuController::totalCash() {
    static ProcessWide<int> value;
    return value;
}
ProcessWide<int>& MainMenuController::totalDiamonds() {
    static ProcessWide<int> value;
    return value;
}
ProcessWide<int>& MainMenuController::CounterforUnlockAllGuns() {
    static ProcessWide<int> value;
    return value;
}
// Starts at 1000 and is not loaded from the store, unlike totalCash and totalDiamonds, which Start
// fills.
ProcessWide<int>& MainMenuController::currentCash() {
    static ProcessWide<int> value(1000);
    return value;
}
ProcessWide<bool>& MainMenuController::startanimalcheck() {
    static ProcessWide<bool> value(true);
    return value;
}
ProcessWide<int>& MainMenuController::unlocklevels() {
    static ProcessWide<int> value;
    return value;
}
ProcessWide<int>& MainMenuController::Totalunlockedlevels() {
    static ProcessWide<int> value;
    return value;
}

// ---- life cycle

void MainMenuController::Awake() {
    // Truck 0 is owned from the very first start.
    if (!keys::Truck(0).Exists()) keys::Truck(0).Set(1);
    isanimalin();
    truckcheck();
    Registration<MainMenuController>::Register(*this, *this);
    LevelSelection::Register(*this, *this);
    // Volume and time scale are global, so a level left muted or paused would otherwise carry that
    // state into the menu.
    AudioListener::set_volume(1.0f);
    Time::set_timeScale(1.0f);
    // Runs after truck 0 has been marked as owned above; on a fresh store that truck would
    // otherwise be offered at a price.
    SetUpTruckGallery();
}

void MainMenuController::Start() {
    AdService::ShowSmartBanner();
    UnlockLevelButtons();
    // Tests whether the key exists, not whether it is 0, so a player who has spent everything is
    // not given the starting cash again.
    if (!keys::reward.Exists()) keys::reward.Set(keys::kStartingCash);
    // From here on the shop compares prices with this copy, so it must be loaded before anything
    // can be bought.
    totalCash() = keys::reward.Get();
    if (!keys::Diamonds.Exists()) keys::Diamonds.Set(keys::kStartingDiamonds);
    totalDiamonds() = keys::Diamonds.Get();
}

// ---- screen flow

void MainMenuController::ShowInterstitialUnlessOverridden() {
    if (!DeveloperOveride) AdService::ShowInterstitial();
}

void MainMenuController::GoToOpenWorldTruckSelection() {
    Place::Show(TruckSelectionObject, true);
    Place::Show(TruckSelectionUI, true);
    Place::Show(MainMenuWindow, false);
    set_enabled(true);
    ShowInterstitialUnlessOverridden();
}

void MainMenuController::BackFromOpenWorldTruckSelection() {
    Place::Show(MainMenuWindow, true);
    Place::Show(TruckSelectionUI, false);
    Place::Show(TruckSelectionObject, false);
}

void MainMenuController::GoToBigTruckSelection() {
    Place::Show(BigTruckSelectionObject, true);
    Place::Show(TruckSelectionUI, false);
    // Queued by name with no delay instead of called directly. TruckSelectionObject is hidden only
    // in that later step, so the old display stays until the new one is ready to take over.
    Invoke("ActivateBigTruckSelectionUI", 0);
}

void MainMenuController::ActivateBigTruckSelectionUI() {
    Place::Show(BigTruckSelectionUI, true);
    Place::Show(TruckSelectionObject, false);
}

void MainMenuController::BackToTruckSelection() {
    Place::Show(TruckSelectionObject, true);
    Place::Show(BigTruckSelectionObject, false);
    Place::Show(BigTruckSelectionUI, false);
    Invoke("ActivateTruckSelectionUI", 0);
    // Going back drops the big truck choice: the index and its stored key both return to 0.
    if (BigTruckSelectionController* looks = BigTruckSelectionController::Instance()) looks->ResetList();
}

void MainMenuController::ActivateTruckSelectionUI() { Place::Show(TruckSelectionUI, true); }

// Despite the name it opens the mode selection window. BigTruckSelectionObject stays shown; hiding
// it is left to ActivateHelicopterSelectionUI.
void MainMenuController::GoToHelicopterSelection() {
    Place::Show(ModeSelectionWindow, true);
    Place::Show(BigTruckSelectionUI, false);
}

// Shows the big truck object again in case it was hidden meanwhile, then reuses the queued step of
// the forward path to bring back its UI.
void MainMenuController::BackFromModeSelection() {
    Place::Show(BigTruckSelectionObject, true);
    Place::Show(ModeSelectionWindow, false);
    Invoke("ActivateBigTruckSelectionUI", 0);
}

void MainMenuController::GoToGameModes() {
    Place::Show(GameModesWindow, true);
    Place::Show(ModeSelectionWindow, false);
}

void MainMenuController::BackFromGameModes() {
    Place::Show(ModeSelectionWindow, true);
    Place::Show(GameModesWindow, false);
}

void MainMenuController::ActivateHelicopterSelectionUI() { Place::Show(BigTruckSelectionObject, false); }

void MainMenuController::BackToBigTruckSelection() {
    Place::Show(BigTruckSelectionObject, true);
    Invoke("ReverseActivateBigTruckSelectionUI", 0);
}

void MainMenuController::ReverseActivateBigTruckSelectionUI() { Place::Show(BigTruckSelectionUI, true); }

// Changes no window; it only offers the interstitial, subject to DeveloperOveride.
void MainMenuController::GoToHeli() { ShowInterstitialUnlessOverridden(); }

void MainMenuController::ToggleExit(bool State) {
    Place::Show(ExitWindow, State);
    // The ad belongs to opening the exit window; closing it shows none.
    if (State) ShowInterstitialUnlessOverridden();
}

void MainMenuController::CloseSecretModePropmtWindow() { Place::Show(SecretModeWindow, false); }

void MainMenuController::UnlockSecretModePromptWindow() {
    Place::Show(SecretModeWindow, true);
    // CheckModesUnlock reads the stored flag only when it is enabled, so a menu that is already
    // open has to be updated by this direct call.
    if (CheckModesUnlock* modes = CheckModesUnlock::Instance()) modes->UnlockGameModes();
}

// ---- leaving the menu

void MainMenuController::ShowLoader(int buildIndex) {
    // Both a missing Loader and a Loader without the Loading component end in the error below,
    // before anything is shown.
    Loading* loading = Loader ? Loader->GetComponent<Loading>() : nullptr;
    if (!loading) {
        Debug::LogError(HierarchyPath() + ": Loader has no loading screen; the menu stays");
        return;
    }
    // The target is written before the loader is activated, so whatever runs on activation already
    // finds the new scene index.
    if (buildIndex != kLoaderTargetUnchanged) loading->DefaultSceneIndex = buildIndex;
    Loader->SetActive(true);
}

// Keeps the scene index already held by the Loading component, as LoadOpenWorldGameplay does;
// LoadStuntModeGamePlay and RestartScene replace it.
void MainMenuController::Play() { ShowLoader(kLoaderTargetUnchanged); }

void MainMenuController::LoadOpenWorldGameplay() { ShowLoader(kLoaderTargetUnchanged); }

void MainMenuController::LoadStuntModeGamePlay() { ShowLoader(scenes::kRamp); }

void MainMenuController::RestartScene() { ShowLoader(scenes::kMenu); }

// The engine's orderly quit after this frame saves the store and flushes analytics.
void MainMenuController::Dead() { OS::Quit(); }

// ---- ads, pages, sounds, wallets

void MainMenuController::OnClickRewardedVideo() {
    // With no video ready the press only plays the click sound and gives no coins.
    if (AdService::IsRewardedVideoAvailable()) {
        // The reward may come after the menu scene is gone: then it is dropped.
        Ref<MainMenuController> self(this);
        AdService::ShowRewardedVideo([self] {
            if (MainMenuController* menu = self.get()) menu->AddCasha();
        });
    }
    Sounds::PlayButtonClickSound();
}

void MainMenuController::AddCasha() {
    EconomyManager* wallet = EconomyManager::Instance();
    if (!wallet) {
        Debug::LogError(HierarchyPath() + ": no coin wallet in this scene; " + std::to_string(RewardedVideoCoins) +
                        " rewarded coins not added");
        return;
    }
    wallet->AddCoins(RewardedVideoCoins);
}

// Despite its name this shows an interstitial, does not consult DeveloperOveride and adds no
// coins. The rewarded path is OnClickRewardedVideo.
void MainMenuController::Rwardedvideo() { AdService::ShowInterstitial(); }

void MainMenuController::OpenPrivacyPolicyLink() { OS::OpenURL(PrivacyPolicyAddress); }

void MainMenuController::RateUs() { OS::OpenURL(StorePageAddress); }

void MainMenuController::MoreGames() { OS::OpenURL(DeveloperPageAddress); }

void MainMenuController::PlayButtonSound() { Sounds::PlayButtonClickSound(); }

void MainMenuController::Shop() {}

void MainMenuController::OpenStuntModeUI() {}

// Displays the process-wide copies, not the stored keys, so the numbers are meaningful only after
// Start has loaded them.
void MainMenuController::Scoredisplay() {
    SetNumber(CashText, totalCash());
    SetNumber(DiamondsText, totalDiamonds());
}

// Saturates instead of wrapping: a wallet never turns negative by being too full.
void MainMenuController::AddCash() {
    // The stored key and the process-wide copy are raised by the same amount, so the balance on
    // screen matches what the next Start loads.
    keys::reward.Set(Mathf::SaturatingAdd(keys::reward.Get(), kAddCashAmount));
    totalCash() = Mathf::SaturatingAdd(totalCash(), kAddCashAmount);
}

// Prices are never negative here (PriceAt), so the subtraction cannot overflow.
void MainMenuController::Pay(int cash, int diamonds) {
    // Keys and copies must drop together. CanAfford and Scoredisplay read only the copies, while
    // the next Start reloads them from the keys, so changing just one side would make the balance
    // jump. The caller checks CanAfford first; there is no check here.
    keys::reward.Set(Mathf::SaturatingAdd(keys::reward.Get(), -cash));
    keys::Diamonds.Set(Mathf::SaturatingAdd(keys::Diamonds.Get(), -diamonds));
    totalCash() = Mathf::SaturatingAdd(totalCash(), -cash);
    totalDiamonds() = Mathf::SaturatingAdd(totalDiamonds(), -diamonds);
}

// Both currencies must suffice, and an exact match is enough. With 800 cash and 1 diamond, a price
// of 500 and 2 is refused, while 800 and 1 is accepted.
bool MainMenuController::CanAfford(int cash, int diamonds) {
    return totalCash() >= cash && totalDiamonds() >= diamonds;
}

// ---- the shop

void MainMenuController::ButtonsArgument(const std::string& btn) {
    // The text must match a table name exactly, including case; an unknown text is only traced.
    for (const GalleryCommand& command : kGalleryCommands) {
        if (command.name != btn) continue;
        command.run(*this);
        return;
    }
    Trace::Emit("menu", "ButtonsArgument: no command \"" + btn + "\", nothing done");
}

void MainMenuController::MoveAnimalButton(float y) {
    // Acts on the button at animalIndex, so the index must already be in range, as it is after
    // animalassembler.
    GameObject* button = menu::ChildAt(animalsa, animalIndex);
    RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        Debug::LogError(HierarchyPath() + ": animalsa has no list button " + std::to_string(animalIndex) + " to move");
        return;
    }
    // Only the height changes; x is read back so that the button keeps its place in the row.
    rect->set_anchoredPosition({rect->anchoredPosition().x, y});
}

// Clamps `index` to the gallery's ends, hiding the arrow at the end it reached.
// False for an empty gallery.
bool MainMenuController::ClampToGallery(int& index, const Ref<GameObject>& gallery, const Ref<GameObject>& next,
                                        const Ref<GameObject>& prev, std::string_view what) {
    const int n = menu::ChildCount(gallery);
    if (n == 0) {
        Debug::LogError(HierarchyPath() + ": " + std::string(what) + " has nothing to show");
        return false;
    }
    // With 5 entries, 4 and 7 both end at 4 with the next arrow hidden, -1 ends at 0 with the
    // previous arrow hidden, and 1 to 3 show both arrows.
    if (index >= n - 1) {
        Place::Show(next, false);
        index = n - 1;
    } else if (index <= 0) {
        Place::Show(prev, false);
        index = 0;
    } else {
        Place::Show(next, true);
        Place::Show(prev, true);
    }
    return true;
}

// Refreshes the truck gallery after the index has changed. The clamp has to come first, because
// the lines after it use truckindex to pick children, to write the store and to look up prices. An
// empty gallery changes nothing.
void MainMenuController::truckAssembler() {
    if (!ClampToGallery(truckindex, trucks, nextbutton, prevbutton, "trucks")) return;
    ShowOnlyChild(trucks, truckindex);
    ShowOnlyChild(truckspower, truckindex);
    // SetUpTruckGallery reads this key, so the menu reopens on the truck shown last, owned or not.
    keys::truckbf.Set(truckindex);
    ShowTruckOffer();
}

// The use button for an owned truck, else the price panel with its prices.
void MainMenuController::ShowTruckOffer() {
    // Any value above 0 means owned: a truck's key holds 1 after buying and, for trucks 1 to 10,
    // its own number once truckset has run.
    if (keys::Truck(truckindex).Get() > 0) {
        Place::Show(purchaseScnerio, false);
        Place::Show(equipButton, true);
        truckcheck();
        return;
    }
    keys::truckIndex.Set(truckindex);
    Place::Show(purchaseScnerio, true);
    Place::Show(equipButton, false);
    if (const int* p = PriceAt(truckPrices, truckindex, *this, "MainMenuController.truckPrices"))
        SetNumber(PriceText, *p);
    if (const int* d = PriceAt(DiamondsPrices, truckindex, *this, "MainMenuController.DiamondsPrices"))
        SetNumber(PriceDiamonds, *d);
    // The inner ChildAt may return null for a truck without a list button; the outer one accepts
    // that and returns null in turn.
    Place::Show(menu::ChildAt(menu::ChildAt(truckssa, truckindex), kPriceOverlayChild), true);
}

// Selects the current truck's button in the list. It clamps again because truckssa is a separate
// object from the gallery and may have a different number of children; the clamped value is kept
// in truckindex.
void MainMenuController::truckAssemblera() {
    const int n = menu::ChildCount(truckssa);
    if (n == 0) return;
    truckindex = std::clamp(truckindex, 0, n - 1);
    SelectButtonOn(menu::ChildAt(truckssa, truckindex));
}

void MainMenuController::animalassembler() {
    if (!ClampToGallery(animalIndex, animals, nextButtonanimal, PrevButtonanimals, "animals")) return;
    ShowOnlyChild(animals, animalIndex);
    ShowOnlyChild(animalsPower, animalIndex);
    if (keys::Animal(animalIndex).Get() > 0) {
        Place::Show(purchaseScnerio, false);
        Place::Show(equipButton, true);
        // Written only for an owned animal, so browsing past animals still for sale does not
        // change the stored one.
        keys::animalindex.Set(animalIndex);
        return;
    }
    Place::Show(purchaseScnerio, true);
    Place::Show(equipButton, false);
    if (const int* p = PriceAt(animalsPrices, animalIndex, *this, "MainMenuController.animalsPrices"))
        SetNumber(PriceTextanimals, *p);
    if (const int* d = PriceAt(animalsdiamondsPrices, animalIndex, *this, "MainMenuController.animalsdiamondsPrices"))
        SetNumber(PriceDiamondsanimals, *d);
}

// An owned item is never paid for twice; its buy button is hidden anyway.
bool MainMenuController::AlreadyOwned(const keys::NumberedIntKey& owned) {
    if (owned.Get() <= 0) return false;
    Trace::Emit("menu", owned.name() + " is owned already: nothing bought");
    return true;
}

// Buys the truck at truckindex. Each check comes before the first write, so a refused purchase
// leaves the wallet and the ownership key as they were.
void MainMenuController::Purchase() {
    if (AlreadyOwned(keys::Truck(truckindex))) return;
    const int* p = PriceAt(truckPrices, truckindex, *this, "MainMenuController.truckPrices");
    const int* d = PriceAt(DiamondsPrices, truckindex, *this, "MainMenuController.DiamondsPrices");
    // Both prices must be valid, even if one is 0. Too little money ends the purchase without a
    // message.
    if (!p || !d || !CanAfford(*p, *d)) return;
    Pay(*p, *d);
    // For truck 3 the key goes from 0 to 1 here, which makes truckAssembler show the use button,
    // and then to 3 in truckset, the value truckcheck looks for. Trucks outside 1 to 10 stay at 1.
    keys::Truck(truckindex).Set(1);
    truckAssembler();
    truckset();
    truckcheck();
}

// Follows the same order as Purchase, but an animal's key simply stays at 1, since animals have no
// numbered markers to hide.
void MainMenuController::Purchaseanimals() {
    if (AlreadyOwned(keys::Animal(animalIndex))) return;
    const int* p = PriceAt(animalsPrices, animalIndex, *this, "MainMenuController.animalsPrices");
    const int* d = PriceAt(animalsdiamondsPrices, animalIndex, *this, "MainMenuController.animalsdiamondsPrices");
    if (!p || !d || !CanAfford(*p, *d)) return;
    Pay(*p, *d);
    keys::Animal(animalIndex).Set(1);
    animalassembler();
}

// Stores the index unchecked, like the step methods below; nothing on screen changes until an
// assembler method runs.
void MainMenuController::ChecktruckSelected(int id) { truckindex = id; }

void MainMenuController::Checkcurrentanimal(int id) { animalIndex = id; }

// The plain steps may leave the gallery's range; the next refresh clamps them.
void MainMenuController::Nexttruck() { truckindex = Mathf::SaturatingAdd(truckindex, 1); }
void MainMenuController::Nprevtruck() { truckindex = Mathf::SaturatingAdd(truckindex, -1); }
void MainMenuController::Nectanimals() { animalIndex = Mathf::SaturatingAdd(animalIndex, 1); }
void MainMenuController::Prevanimals() { animalIndex = Mathf::SaturatingAdd(animalIndex, -1); }

void MainMenuController::HideTruckMarker(int truck) {
    Place::Show(EntryAt(Truckindexxred, truck, *this, "MainMenuController.Truckindexxred"), false);
}

// Hides the marker only where the key equals the truck's own number, not merely where it is above
// 0. For truck 3 a value of 1 means owned, yet the marker stays until truckset has written 3.
void MainMenuController::truckcheck() {
    for (int i = kFirstMarkedTruck; i <= kLastMarkedTruck; ++i)
        if (keys::Truck(i).Get() == i) HideTruckMarker(i);
}

void MainMenuController::truckset() {
    // Truck 0 must be left out: writing its own index would put 0 in its key and make it count as
    // not owned.
    if (truckindex < kFirstMarkedTruck || truckindex > kLastMarkedTruck) return;
    keys::Truck(truckindex).Set(truckindex);
    HideTruckMarker(truckindex);
}

// The gallery opens on the animal whose index is the highest level reached.
void MainMenuController::isanimalin() {
    AA = keys::lvl.Get();
    // "lvl" runs past the markers once every level is done and past the animals long
    // before: both are held to their last entry without a word (UnlockLevelButtons
    // reports an "lvl" no play can reach).
    const int markers = static_cast<int>(levelsButtonmain.size());
    // With 12 markers, a level of 15 shows marker 11 and a level of 3 shows marker 3. The size
    // test comes first because clamping against an empty list would give an upper bound of -1.
    if (markers > 0) Place::Show(levelsButtonmain[static_cast<std::size_t>(std::clamp(AA, 0, markers - 1))], true);
    const int count = menu::ChildCount(animals);
    animalIndex = count > 0 ? std::clamp(AA, 0, count - 1) : 0;
    if (count > 0) {
        Place::Show(menu::ChildAt(animals, animalIndex), true);
        Place::Show(menu::ChildAt(animalsPower, animalIndex), true);
        // Has to wait until animalIndex is set above, since that index chooses the button to
        // raise.
        MoveAnimalButton(kRaisedAnimalButtonY);
    }
    startanimalcheck() = false;
}

// The truck last shown, as the refresh would show it.
void MainMenuController::SetUpTruckGallery() {
    truckindex = menu::ClampIndex(keys::truckbf.Get(), menu::ChildCount(trucks), *this, "stored truckbf");
    // Only an empty gallery gives -1. The index is put back to 0 so that later steps do not start
    // from a negative value, and no offer is shown.
    if (truckindex < 0) {
        truckindex = 0;
        return;
    }
    // Only the stored truck and its power display are switched on; the other children stay as the
    // scene has them until truckAssembler runs.
    Place::Show(menu::ChildAt(trucks, truckindex), true);
    Place::Show(menu::ChildAt(truckspower, truckindex), true);
    ShowTruckOffer();
    SelectButtonOn(menu::ChildAt(truckssa, truckindex));
}

// ---- the level list

void MainMenuController::UnlockLevelButtons() {
    // The value works as an index and is included: 3 makes buttons 0 to 3 playable, four in all,
    // and a negative value none.
    const int lvl = keys::lvl.Get();
    // The loop below stays under this count, which is why it can use the result of ChildAt without
    // a null test.
    const int n = menu::ChildCount(btncontainer);
    if (lvl < 0)
        Debug::LogWarning(HierarchyPath() + ": stored lvl " + std::to_string(lvl) + " is below 0; no level is playable");
    // Past the last button is a normal state: after the last level the level scene
    // plays on from the first quest and keeps raising "lvl". Every button is playable.
    for (int i = 0; i <= lvl && i < n; ++i)
        if (Button* button = menu::ChildAt(btncontainer, i)->GetComponent<Button>()) button->set_interactable(true);
}

// Only remembers the chosen level and logs the press; loading a scene is left to the methods that
// call ShowLoader.
void MainMenuController::Levels(int cLevel) {
    currentlevel = cLevel;
    AnalyticsLogger::Instance()->LogEvent(events::ForQuest(events::levelbuttonv36, cLevel));
}

namespace {

// Shows or hides entries 0 to `last` of a designer list, stopping at its end.
void ShowUpTo(const std::vector<Ref<GameObject>>& list, int last, bool shown) {
    // The bound is inclusive: a `last` of 2 touches entries 0, 1 and 2, and a negative one touches
    // none.
    for (int i = 0; i <= last && i < static_cast<int>(list.size()); ++i)
        Place::Show(list[static_cast<std::size_t>(i)], shown);
}

}  // namespace

// The two lists follow different keys, levelsUnlock and TotalUnlockedLevels, so different numbers
// of entries may be hidden in each.
void MainMenuController::modeselection(int /*mode*/) {
    ShowUpTo(lockbuttonlevelselection, keys::levelsUnlock.Get(), false);
    ShowUpTo(Levelsbutton, keys::TotalUnlockedLevels.Get(), false);
}

// "TotalUnlockedLevels" is fixed by the first call on a fresh store.
void MainMenuController::newlevelssytem(int level) {
    unlocklevels() = level;
    keys::Selectedlevel.Set(level);
    // Copies the level stored one line above, and only while the key is absent; later calls change
    // Selectedlevel and the process-wide value alone.
    if (!keys::TotalUnlockedLevels.Exists()) keys::TotalUnlockedLevels.Set(keys::Selectedlevel.Get());
    // Saves at once instead of waiting for an orderly quit, so the choice survives if the app is
    // killed.
    PlayerPrefs::Save();
}

void MainMenuController::checkunlocklevel() {
    const int total = keys::TotalUnlockedLevels.Get();
    // Entries 0 to `total` are hidden when the stored total equals the level passed to
    // newlevelssytem in this run, and shown otherwise. With a total of 3, a level of 3 hides
    // entries 0 to 3 and a level of 5 shows them.
    ShowUpTo(Levelsbutton, total, total != unlocklevels());
}

}  // namespace fh
