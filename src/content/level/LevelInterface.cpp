// The level's screen: the HUD with the rescue meter and the instruction box, the
// control sets, the level-start panel, the pick-up and work-shop pop-ups, the
// completion panel, faders, dialogue and subtitle boxes, the phone screen, the
// pause and rewarded-video windows, the map panels and the loading screen.
// Objects carry the names of the fields they fill, so a control is pressed by
// its path ("Canvas/completepannel/counted/continuebutton").
#include <string>

#include "common/AutoDeactivate.h"
#include "common/SceneNames.h"
#include "content/level/LevelParts.h"
#include "level/BUttonpopup.h"
#include "level/Completepopww.h"
#include "level/GameManager.h"
#include "level/GameStart.h"
#include "level/GameplayGUI.h"
#include "level/Pickupanimal.h"
#include "level/QuestManager.h"
#include "level/QuestPrizeBoard.h"
#include "level/ReturnAfterWorkShop.h"
#include "level/SCOREMANAGER.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::content::level::detail {

namespace {

// Seconds the short-lived screens stay up.
constexpr float kFaderTime = 1.5f;       // the completion panel follows after 1.5 s
constexpr float kPickFaderTime = 1.0f;
constexpr float kStartEngineTime = 2.0f;
constexpr float kLoadNextTime = 1.0f;
constexpr float kPickUpPopUpTime = 3.0f;  // its count takes 2 s
constexpr int kRewardedVideoCoins = 250;
constexpr int kResultGrowthPerFrame = 25;

GameObject* Ui(Assembly& a, std::string name, GameObject* parent, bool shown = true) {
    GameObject* go = a.Obj(std::move(name), parent, shown);
    go->set_layer(kUiLayer);
    return go;
}

GameObject* Panel(Assembly& a, std::string name, GameObject* parent, bool shown) {
    GameObject* go = Ui(a, std::move(name), parent, shown);
    go->AddComponent<Image>()->set_color({0, 0, 0, 0.6f});
    return go;
}

void AutoHide(GameObject* go, float seconds) { go->AddComponent<AutoDeactivate>()->DeactiveTime = seconds; }

void BuildRescueMeters(Assembly& a, GameObject* hud) {
    GameManager& g = *a.game;
    g.RescueMeter = Panel(a, "RescueMeter", hud, false);
    AddText(a, g.RescueMeter.get(), "Label", "Loading the animals");
    Image* fill = Ui(a, "RescueMeterFill", g.RescueMeter.get())->AddComponent<Image>();
    fill->set_fillAmount(0);
    fill->set_color({0.2f, 0.8f, 0.2f, 1});
    g.RescueMeterFill = fill;
    g.RescueMeterM = Panel(a, "RescueMeterM", hud, false);
    Ui(a, "RescueMeterMFill", g.RescueMeterM.get())->AddComponent<Image>()->set_fillAmount(0);
}

void BuildHudItems(Assembly& a, GameObject* hud) {
    GameManager& g = *a.game;
    GameObject* items = Ui(a, "PlayerHudItems", hud);
    g.PlayerHudItems = items;
    Text* coins = AddText(a, items, "CoinsText");
    a.root->transform()->Find("Economy")->gameObject()->GetComponent<EconomyManager>()->CoinsText = coins;
    AddButton(a, items, "PauseButton", "Pause", &g, "PauseGame");
    AddButton(a, items, "RewardedVideoButton", "+" + std::to_string(kRewardedVideoCoins), &g, "OnClickRewardedVideo");
    auto* gui = items->AddComponent<GameplayGUI>();
    gui->radiobutton = Ui(a, "radiobutton", items);
    gui->channell = AddText(a, gui->radiobutton.get(), "channell", "Farm FM")->gameObject();
    gui->settingbutton = Ui(a, "settingbutton", items);
    gui->Doorbutton = Ui(a, "Doorbutton", items);
    AddButton(a, items, "RadioToggle", "Radio", gui, "Radioon");
    AddButton(a, items, "SettingsToggle", "Settings", gui, "SettingON");
    AddButton(a, items, "DoorToggle", "Doors", gui, "DoorON");
}

// The first-run hint; its button dismisses it and remembers that it was seen.
void BuildHint(Assembly& a, GameObject* hud) {
    GameObject* hint = Panel(a, "isanimal", hud, true);
    AddText(a, hint, "Text", "Follow the line to the animals");
    Button* ok = AddButton(a, hint, "OkButton", "OK", a.game, "taturioal");
    ok->Bind(a.game, "Completetaturial");
    a.game->isanimal = hint;
}

void BuildHud(Assembly& a) {
    GameManager& g = *a.game;
    GameObject* hud = Ui(a, "PlayerHUD", a.canvas, false);
    hud->AddComponent<CanvasGroup>();
    g.PlayerHUD = hud;
    BuildHudItems(a, hud);
    g.NavigationMap = Ui(a, "NavigationMap", hud);
    g.maap = Ui(a, "maap", hud, false);
    BuildRescueMeters(a, hud);
    GameObject* box = Panel(a, "QuestInstructionBox", hud, false);
    a.quests->QuestInstructionBox = box;
    a.quests->QuestInstructionText = AddText(a, box, "QuestInstructionText");
    BuildHint(a, hud);
}

void BuildControls(Assembly& a) {
    GameObject* all = Ui(a, "AllControls", a.canvas, false);
    all->AddComponent<CanvasGroup>();
    a.game->AllControls = all;
    BuildControlSets(a, all);
}

void BuildStartPanel(Assembly& a) {
    GameObject* panel = Panel(a, "startpannel", a.canvas, false);
    auto* start = panel->AddComponent<GameStart>();
    start->isnumber = AddText(a, panel, "isnumber");
    start->tesdiscription = AddText(a, panel, "tesdiscription");
    start->continuebutton = Ui(a, "continuebutton", panel, false);
    a.quests->startpannel = panel;
    GameObject* engine = Ui(a, "startengine", a.canvas, false);
    AddText(a, engine, "Text", "Engine on");
    AutoHide(engine, kStartEngineTime);
    a.quests->startengine = engine;
}

// The pick-up pop-up counts down and closes by itself.
void BuildPickUpPopUp(Assembly& a) {
    GameObject* panel = Panel(a, "pickuppannel", a.canvas, false);
    AddText(a, panel, "Title", "Animals on board!");
    auto* pop = panel->AddComponent<Pickupanimal>();
    pop->isnumber = AddText(a, panel, "isnumber");
    pop->continuebuttonaaa = AddText(a, panel, "continuebuttonaaa", "Get ready...")->gameObject();
    AutoHide(panel, kPickUpPopUpTime);
    a.quests->pickuppannel = panel;
}

// The work-shop pop-up closes itself at the end of its count; in quests that
// reached it after the pick-up it sends the player back to the farm.
void BuildWorkShopPopUp(Assembly& a) {
    GameObject* panel = Panel(a, "pickuppanneltypershop", a.canvas, false);
    AddText(a, panel, "Title", "Work shop done!");
    auto* pop = panel->AddComponent<BUttonpopup>();
    pop->isnumber = AddText(a, panel, "isnumber");
    pop->continuebutton = AddButton(a, panel, "continuebutton", "OK", a.quests, "Pickuppopuppanneltyershop")->gameObject();
    pop->continuebutton->SetActive(false);
    panel->AddComponent<ReturnAfterWorkShop>();
    a.quests->pickuppanneltypershop = panel;
}

// The continue controls show once the count-up is done ("counted") and the
// panel's own count has run; past quest 8 the end-of-sequence controls stand in.
void BuildCompletionPanel(Assembly& a) {
    GameObject* panel = Panel(a, "completepannel", a.canvas, false);
    AddText(a, panel, "Title", "Job completed!");
    auto* done = panel->AddComponent<Completepopww>();
    done->isnumber = AddText(a, panel, "isnumber");
    auto* result = panel->AddComponent<SCOREMANAGER>();
    result->SCoreVAlue = AddText(a, panel, "SCoreVAlue");
    result->endSCoreVAlue = AddText(a, panel, "endSCoreVAlue");
    result->levelstext = AddText(a, panel, "levelstext");
    result->Timetext = AddText(a, panel, "Timetext");
    result->growthrate = kResultGrowthPerFrame;
    auto* prizes = panel->AddComponent<QuestPrizeBoard>();
    for (const QuestEntry& q : a.table.quests) prizes->Prizes.push_back(q.prize);
    GameObject* counted = Ui(a, "counted", panel, false);
    result->continuebutton = counted;
    done->continuebutton = AddButton(a, counted, "continuebutton", "Next job", a.quests, "Next")->gameObject();
    done->continuebutton->SetActive(false);
    GameObject* end = Ui(a, "homee0", counted, false);
    AddButton(a, end, "NextButton", "Next job", a.quests, "Next");
    // Moving on first books the level and the prize; then the menu.
    Button* home = AddButton(a, end, "HomeButton", "Menu", a.quests, "Next");
    home->Bind(a.game, "BackToMainMenu");
    GameObject* more = AddText(a, counted, "homee1", "More jobs are waiting")->gameObject();
    a.quests->homee = {end, more};
    a.quests->completepannel = panel;
}

void BuildFaders(Assembly& a) {
    GameObject* fader = Ui(a, "Fader", a.canvas, false);
    fader->AddComponent<Image>()->set_color({0, 0, 0, 1});
    AutoHide(fader, kFaderTime);
    a.quests->Fader = fader;
    GameObject* pick = Ui(a, "Faderpickanimals", a.canvas, false);
    pick->AddComponent<Image>()->set_color({0, 0, 0, 0.8f});
    AutoHide(pick, kPickFaderTime);
    a.quests->Faderpickanimals = pick;
    GameObject* next = Panel(a, "isloadnext", a.canvas, false);
    AddText(a, next, "Text", "Next job...");
    AutoHide(next, kLoadNextTime);
    a.quests->isloadnext = next;
}

// The story start's screens; this level starts its quests from the level-start panel.
void BuildStoryScreens(Assembly& a) {
    QuestManager& q = *a.quests;
    q.CharacterDialogBox = Panel(a, "CharacterDialogBox", a.canvas, false);
    q.CharacterDialogText = AddText(a, q.CharacterDialogBox.get(), "CharacterDialogText");
    q.CharacterDialogBoxContinueButton = Ui(a, "CharacterDialogBoxContinueButton", q.CharacterDialogBox.get(), false);
    q.CutsceneSubtitleBox = Panel(a, "CutsceneSubtitleBox", a.canvas, false);
    q.CutsceneSubtitleText = AddText(a, q.CutsceneSubtitleBox.get(), "CutsceneSubtitleText");
    q.PhoneScreen = Panel(a, "PhoneScreen", a.canvas, false);
    q.CallScreen = Ui(a, "CallScreen", q.PhoneScreen.get());
    q.DialogueScreen = Ui(a, "DialogueScreen", q.PhoneScreen.get(), false);
    q.QuestDialogText = AddText(a, q.DialogueScreen.get(), "QuestDialogText");
    q.JobScreen = Ui(a, "JobScreen", q.PhoneScreen.get(), false);
}

void BuildWindows(Assembly& a) {
    GameManager& g = *a.game;
    GameObject* pause = Panel(a, "PauseWindow", a.canvas, false);
    AddText(a, pause, "Title", "Paused");
    AddButton(a, pause, "ResumeButton", "Resume", &g, "ResumeGame");
    AddButton(a, pause, "RestartButton", "Restart", &g, "Restart");
    AddButton(a, pause, "HomeButton", "Menu", &g, "BackToMainMenu");
    AddButton(a, pause, "StuntModeButton", "Stunts", &g, "GoToStuntMode");
    g.PauseWindow = pause;
    GameObject* added = Panel(a, "RewardedCoinsAddedWindow", a.canvas, false);
    AddText(a, added, "Text", std::to_string(kRewardedVideoCoins) + " coins added");
    AddButton(a, added, "CloseButton", "OK", &g, "CloseRewardedCoinsAddedWindow");
    g.RewardedCoinsAddedWindow = added;
    GameObject* none = Panel(a, "RewardedVideoNotAvailableWindow", a.canvas, false);
    AddText(a, none, "Text", "No video right now");
    AddButton(a, none, "CloseButton", "OK", &g, "CloseRewardedNotAvailableWindow");
    g.RewardedVideoNotAvailableWindow = none;
    g.RewardedVideoCoins = kRewardedVideoCoins;
    GameObject* secret = Panel(a, "SecretModePromptWindow", a.canvas, false);
    AddText(a, secret, "Text", "Stunt mode is open!");
    AddButton(a, secret, "PlayButton", "Play", &g, "GoToStuntMode");
    Ref<GameManager> game(&g);
    AddButton(a, secret, "CloseButton", "Later", [game] {
        if (GameManager* live = game.get()) live->ToggleSecretModePromptWindow(false);
    });
    g.SecretModePromptWindow = secret;
}

void BuildLoader(Assembly& a) {
    GameObject* loader = Panel(a, "Loader", a.canvas, false);
    auto* loading = loader->AddComponent<Loading>();
    loading->LoadDefaultScene = true;
    loading->DefaultSceneIndex = scenes::kLevel;
    Image* bar = Ui(a, "LoadingBar", loader)->AddComponent<Image>();
    bar->set_fillAmount(0);
    loading->LoadingFiller = bar;
    a.game->Loader = loader;
}

// The mini map sits in the HUD's navigation map, the big map over everything.
void BuildMapPanels(Assembly& a) {
    GameObject* mini = Ui(a, "miniMap", a.game->NavigationMap.get());
    mini->AddComponent<RawImage>()->set_texture("miniMapView");
    GameObject* big = Ui(a, "bigMap", a.canvas, false);
    big->AddComponent<RawImage>()->set_texture("bigMapView");
    a.parts.miniMap = mini;
    a.parts.bigMap = big;
    a.parts.canvasesToDisable = {a.game->PlayerHUD->GetComponent<CanvasGroup>(),
                                 a.game->AllControls->GetComponent<CanvasGroup>()};
}

}  // namespace

void BuildInterface(Assembly& a) {
    a.canvas = Ui(a, "Canvas", nullptr);
    BuildHud(a);
    BuildControls(a);
    BuildStartPanel(a);
    BuildPickUpPopUp(a);
    BuildWorkShopPopUp(a);
    BuildCompletionPanel(a);
    BuildFaders(a);
    BuildStoryScreens(a);
    BuildWindows(a);
    BuildLoader(a);
    BuildMapPanels(a);
}

}  // namespace fh::content::level::detail
