// The level's screen: the HUD with the rescue meter and the instruction box, the
// control sets, the level-start panel, the pick-up and work-shop pop-ups, the
// completion panel, faders, dialogue and subtitle boxes, the phone screen, the
// pause and rewarded-video windows, the map panels and the loading screen.
// Objects carry the names of the fields they fill, so a control is pressed by
// its path ("Canvas/completepannel/counted/continuebutton").
//
// Laid out landscape first, on the 1280 x 720 reference: the HUD's badges hug the
// top corners, the driving kit the bottom ones, windows sit in the middle.
#include <string>

#include "ads/BannerRoom.h"
#include "common/AutoDeactivate.h"
#include "common/SceneNames.h"
#include "content/UiStyle.h"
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
#include "music/NowPlaying.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::content::level::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

// Seconds the short-lived screens stay up.
constexpr float kFaderTime = 1.5f;       // the completion panel follows after 1.5 s
constexpr float kPickFaderTime = 1.0f;
constexpr float kStartEngineTime = 2.0f;
constexpr float kLoadNextTime = 1.0f;
constexpr float kPickUpPopUpTime = 3.0f;  // its count takes 2 s
constexpr int kRewardedVideoCoins = 250;
constexpr int kResultGrowthPerFrame = 25;
// The big map's zoom buttons: a step of its camera's size (negative sizes: + is closer).
constexpr float kZoomStep = 50;

// Room the HUD keeps along the screen's edges.
constexpr float kEdge = 20;

GameObject* Group(GameObject* parent, std::string name, bool shown = true) {
    return ui::AddElement(parent, std::move(name), Fill(), shown);
}

void AutoHide(GameObject* go, float seconds) { go->AddComponent<AutoDeactivate>()->DeactiveTime = seconds; }

// ---- HUD

void BuildRescueMeters(Assembly& a, GameObject* hud) {
    GameManager& g = *a.game;
    const ui::Box meter = Centre({0, 120}, {480, 96});
    g.RescueMeter = ui::AddImage(hud, "RescueMeter", meter, ui::kPanel, false)->gameObject();
    ui::AddText(g.RescueMeter.get(), "Label", "Loading the animals", At({0.5f, 1}, {0, -8}, {460, 36}), ui::kBody);
    const ui::Box bar = At({0.5f, 0}, {0, 14}, {440, 30});
    g.RescueMeterFill = ui::AddBar(g.RescueMeter.get(), "RescueMeterFill", bar, ui::kMeter);
    g.RescueMeterM = ui::AddImage(hud, "RescueMeterM", meter, ui::kPanel, false)->gameObject();
    ui::AddText(g.RescueMeterM.get(), "Label", "Unloading the animals", At({0.5f, 1}, {0, -8}, {460, 36}), ui::kBody);
    ui::AddBar(g.RescueMeterM.get(), "RescueMeterMFill", bar, ui::kMeter);
}

// The wallet and the toggles at the top left, pause and the video prize at the top right.
void BuildHudItems(Assembly& a, GameObject* hud) {
    GameManager& g = *a.game;
    GameObject* items = Group(hud, "PlayerHudItems");
    g.PlayerHudItems = items;
    Text* coins = ui::AddCoinBadge(items, "CoinsText", At({0, 1}, {kEdge, -kEdge}, {230, 60}));
    a.root->transform()->Find("Economy")->gameObject()->GetComponent<EconomyManager>()->CoinsText = coins;
    Bind(a, ui::AddButton(items, "PauseButton", "Pause", At({1, 1}, {-kEdge, -kEdge}, {110, 60}), ui::Look::Secondary),
         &g, "PauseGame");
    Bind(a,
         ui::AddButton(items, "RewardedVideoButton", "+" + std::to_string(kRewardedVideoCoins),
                       At({1, 1}, {-kEdge - 120, -kEdge}, {140, 60}), ui::Look::Go),
         &g, "OnClickRewardedVideo");
    auto* gui = items->AddComponent<GameplayGUI>();
    const ui::Box under{{0, 1}, {0, 1}, {0, 1}, {kEdge, -148}, {364, 32}};
    gui->radiobutton = ui::AddElement(items, "radiobutton", under);
    // A dark strip behind the station's name: the label sits over the fields and the sky.
    gui->radiobutton->AddComponent<Image>()->set_color(ui::kPanel);
    gui->channell =
        ui::AddText(gui->radiobutton.get(), "channell", "Farm FM", Fill(), {20, ui::kGold, TextAnchor::MiddleLeft})
            ->gameObject();
    gui->settingbutton = ui::AddElement(items, "settingbutton", under);
    gui->Doorbutton = ui::AddElement(items, "Doorbutton", under);
    const char* toggles[][3] = {{"RadioToggle", "Radio", "Radioon"},
                                {"SettingsToggle", "Settings", "SettingON"},
                                {"DoorToggle", "Doors", "DoorON"}};
    for (int i = 0; i < 3; ++i) {
        Button* b = ui::AddButton(items, toggles[i][0], toggles[i][1],
                                  At({0, 1}, {kEdge + 124.0f * static_cast<float>(i), -92}, {116, 48}),
                                  ui::Look::Secondary, 20);
        Bind(a, b, gui, toggles[i][2]);
    }
}

// The first-run hint, low in the middle between the sticks and the pedals; its
// button dismisses it and remembers that it was seen.
void BuildHint(Assembly& a, GameObject* hud) {
    GameObject* hint = ui::AddImage(hud, "isanimal", At({0.5f, 0}, {0, 40}, {520, 170}), ui::kPanel)->gameObject();
    ui::AddText(hint, "Text", "Follow the line to the animals", At({0.5f, 1}, {0, -16}, {480, 70}), ui::kBody);
    Button* ok = Bind(a, ui::AddButton(hint, "OkButton", "OK", At({0.5f, 0}, {0, 18}, {180, 62})), a.game, "taturioal");
    Bind(a, ok, a.game, "Completetaturial");
    a.game->isanimal = hint;
}

void BuildHud(Assembly& a) {
    GameManager& g = *a.game;
    GameObject* hud = Group(a.canvas, "PlayerHUD", false);
    hud->AddComponent<CanvasGroup>();
    hud->AddComponent<BannerRoom>();
    g.PlayerHUD = hud;
    BuildHudItems(a, hud);
    // The mini map under the pause button; tapping it opens the big map.
    const ui::Box map = At({1, 1}, {-kEdge, -96}, {200, 200});
    g.NavigationMap = ui::AddElement(hud, "NavigationMap", map);
    ui::AddImage(g.NavigationMap.get(), "MapFrame", Fill(), ui::kTrack);
    g.maap = ui::AddElement(hud, "maap", map, false);
    BuildRescueMeters(a, hud);
    GameObject* box = ui::AddImage(hud, "QuestInstructionBox", At({0.5f, 1}, {0, -kEdge}, {480, 84}), ui::kPanel, false)
                          ->gameObject();
    a.quests->QuestInstructionBox = box;
    a.quests->QuestInstructionText = ui::AddText(box, "QuestInstructionText", "", Fill(10), {24});
    BuildHint(a, hud);
}

void BuildControls(Assembly& a) {
    GameObject* all = Group(a.canvas, "AllControls", false);
    all->AddComponent<CanvasGroup>();
    a.game->AllControls = all;
    BuildControlSets(a, all);
    BuildControlKits(a);
}

// ---- panels and pop-ups

// Up for two frames only: no shade, so the screen does not flicker. It sits under
// the gameplay root, which the opening tour holds hidden until its end.
void BuildStartPanel(Assembly& a) {
    GameObject* gameplay = Group(a.canvas, "Gmeplay");
    GameObject* panel = ui::AddWindow(gameplay, "startpannel", {560, 260}, false);
    auto* start = panel->AddComponent<GameStart>();
    start->isnumber = ui::AddText(panel, "isnumber", "", Centre({0, 50}, {200, 110}), ui::kCount);
    start->tesdiscription = ui::AddText(panel, "tesdiscription", "", Centre({0, -70}, {520, 80}), ui::kBody);
    start->continuebutton = ui::AddElement(panel, "continuebutton", Centre({0, -110}, {220, 60}), false);
    a.quests->startpannel = panel;
    GameObject* engine = ui::AddToast(a.canvas, "startengine", At({0.5f, 1}, {0, -120}, {300, 64}));
    ui::AddText(engine, "Text", "Engine on", Fill(8), {30, ui::kGold});
    AutoHide(engine, kStartEngineTime);
    a.quests->startengine = engine;
}

// The pick-up pop-up counts down and closes by itself.
void BuildPickUpPopUp(Assembly& a) {
    GameObject* panel = ui::AddWindow(a.canvas, "pickuppannel", {560, 300}, true);
    ui::AddText(panel, "Title", "Animals on board!", Centre({0, 90}, {520, 60}), ui::kHeading);
    auto* pop = panel->AddComponent<Pickupanimal>();
    pop->isnumber = ui::AddText(panel, "isnumber", "", Centre({0, 0}, {200, 100}), ui::kCount);
    pop->continuebuttonaaa =
        ui::AddText(panel, "continuebuttonaaa", "Get ready...", Centre({0, -100}, {520, 50}), ui::kSmall)->gameObject();
    AutoHide(panel, kPickUpPopUpTime);
    a.quests->pickuppannel = panel;
}

// The work-shop pop-up closes itself at the end of its count; in quests that
// reached it after the pick-up it sends the player back to the farm.
void BuildWorkShopPopUp(Assembly& a) {
    GameObject* panel = ui::AddWindow(a.canvas, "pickuppanneltypershop", {560, 320}, true);
    ui::AddText(panel, "Title", "Work shop done!", Centre({0, 100}, {520, 60}), ui::kHeading);
    auto* pop = panel->AddComponent<BUttonpopup>();
    pop->isnumber = ui::AddText(panel, "isnumber", "", Centre({0, 10}, {200, 100}), ui::kCount);
    Button* ok = ui::AddButton(panel, "continuebutton", "OK", Centre({0, -100}, {220, 72}));
    pop->continuebutton = Bind(a, ok, a.quests, "Pickuppopuppanneltyershop")->gameObject();
    pop->continuebutton->SetActive(false);
    panel->AddComponent<ReturnAfterWorkShop>();
    a.quests->pickuppanneltypershop = panel;
}

// A row of the result: its name on the left of the middle, its value on the right.
Text* ResultRow(GameObject* panel, const char* label, const char* valueName, float y, ui::TextStyle value) {
    ui::AddText(panel, std::string(valueName) + "Label", label, Centre({-140, y}, {260, 50}),
                {26, ui::kTextMuted, TextAnchor::MiddleRight});
    return ui::AddText(panel, valueName, "", Centre({120, y}, {240, 60}), value);
}

// The continue controls show once the count-up is done ("counted") and the
// panel's own count has run; past quest 8 the end-of-sequence controls stand in.
void BuildCompletionPanel(Assembly& a) {
    GameObject* panel = ui::AddWindow(a.canvas, "completepannel", {640, 520}, true);
    ui::AddText(panel, "Title", "Job completed!", Centre({0, 205}, {560, 60}), {42, ui::kGold});
    auto* done = panel->AddComponent<Completepopww>();
    done->isnumber = ui::AddText(panel, "isnumber", "", Centre({262, 205}, {70, 60}), {34, ui::kTextMuted});
    auto* result = panel->AddComponent<SCOREMANAGER>();
    result->levelstext = ui::AddText(panel, "levelstext", "", Centre({0, 148}, {300, 44}), {28, ui::kTextMuted});
    const TextAnchor left = TextAnchor::MiddleLeft;
    result->endSCoreVAlue = ResultRow(panel, "Reward", "endSCoreVAlue", 72, {44, ui::kGold, left});
    result->SCoreVAlue = ResultRow(panel, "Job prize", "SCoreVAlue", 8, {30, ui::kText, left});
    result->Timetext = ResultRow(panel, "Time allowed", "Timetext", -52, {30, ui::kText, left});
    result->growthrate = kResultGrowthPerFrame;
    auto* prizes = panel->AddComponent<QuestPrizeBoard>();
    for (const QuestEntry& q : a.table.quests) prizes->Prizes.push_back(q.prize);
    GameObject* counted = ui::AddElement(panel, "counted", Centre({0, -175}, {600, 150}), false);
    result->continuebutton = counted;
    Button* next = ui::AddButton(counted, "continuebutton", "Next job", At({0.5f, 0}, {0, 8}, {260, 78}));
    done->continuebutton = Bind(a, next, a.quests, "Next")->gameObject();
    done->continuebutton->SetActive(false);
    GameObject* end = ui::AddElement(counted, "homee0", Fill(), false);
    Bind(a, ui::AddButton(end, "NextButton", "Next job", At({0.5f, 0}, {140, 8}, {250, 78})), a.quests, "Next");
    // Moving on first books the level and the prize; then the menu.
    Button* home = ui::AddButton(end, "HomeButton", "Menu", At({0.5f, 0}, {-140, 8}, {250, 78}), ui::Look::Secondary);
    Bind(a, Bind(a, home, a.quests, "Next"), a.game, "BackToMainMenu");
    GameObject* more =
        ui::AddText(counted, "homee1", "More jobs are waiting", At({0.5f, 1}, {0, -4}, {560, 40}), ui::kSmall)
            ->gameObject();
    a.quests->homee = {end, more};
    a.quests->completepannel = panel;
}

void BuildFaders(Assembly& a) {
    GameObject* fader = ui::AddImage(a.canvas, "Fader", Fill(), {0, 0, 0, 1}, false)->gameObject();
    AutoHide(fader, kFaderTime);
    a.quests->Fader = fader;
    GameObject* pick = ui::AddImage(a.canvas, "Faderpickanimals", Fill(), {0, 0, 0, 0.8f}, false)->gameObject();
    AutoHide(pick, kPickFaderTime);
    a.quests->Faderpickanimals = pick;
    GameObject* next = ui::AddToast(a.canvas, "isloadnext", Centre({0, 0}, {360, 90}));
    ui::AddText(next, "Text", "Next job...", Fill(8), ui::kHeading);
    AutoHide(next, kLoadNextTime);
    a.quests->isloadnext = next;
}

// The story start's screens; this level starts its quests from the level-start panel.
void BuildStoryScreens(Assembly& a) {
    QuestManager& q = *a.quests;
    const ui::Box low = At({0.5f, 0}, {0, 40}, {640, 150});
    q.CharacterDialogBox = ui::AddImage(a.canvas, "CharacterDialogBox", low, ui::kPanel, false)->gameObject();
    // The line above the continue button, clear of it.
    q.CharacterDialogText = ui::AddText(q.CharacterDialogBox.get(), "CharacterDialogText", "",
                                        At({0, 1}, {16, -10}, {608, 80}), {26, ui::kText, TextAnchor::MiddleLeft});
    Button* next = ui::AddButton(q.CharacterDialogBox.get(), "CharacterDialogBoxContinueButton", "Continue",
                                 At({1, 0}, {-12, 10}, {170, 44}), ui::Look::Primary, 24);
    q.CharacterDialogBoxContinueButton = Bind(a, next, &q, "ContinueCharacterDialogs")->gameObject();
    q.CharacterDialogBoxContinueButton->SetActive(false);
    q.CutsceneSubtitleBox = ui::AddImage(a.canvas, "CutsceneSubtitleBox", At({0.5f, 0}, {0, 40}, {640, 90}),
                                         {0, 0, 0, 0.7f}, false)
                                ->gameObject();
    q.CutsceneSubtitleText = ui::AddText(q.CutsceneSubtitleBox.get(), "CutsceneSubtitleText", "", Fill(10), ui::kBody);
    // A phone held up in the middle of the screen.
    q.PhoneScreen = ui::AddImage(a.canvas, "PhoneScreen", Centre({}, {340, 560}), {0.05f, 0.05f, 0.07f, 1}, false)
                        ->gameObject();
    q.CallScreen = ui::AddImage(q.PhoneScreen.get(), "CallScreen", Fill(14), ui::kPanel)->gameObject();
    ui::AddText(q.CallScreen.get(), "Caller", "Incoming call...", At({0.5f, 1}, {0, -60}, {300, 50}),
                {26, ui::kGold});
    q.DialogueScreen = ui::AddImage(q.PhoneScreen.get(), "DialogueScreen", Fill(14), ui::kPanel, false)->gameObject();
    q.QuestDialogText = ui::AddText(q.DialogueScreen.get(), "QuestDialogText", "", Fill(16), {24});
    q.JobScreen = ui::AddImage(q.PhoneScreen.get(), "JobScreen", Fill(14), ui::kPanel, false)->gameObject();
}

// ---- windows

void BuildPauseWindow(Assembly& a) {
    GameManager& g = *a.game;
    GameObject* pause = ui::AddWindow(a.canvas, "PauseWindow", {520, 460}, true);
    ui::AddText(pause, "Title", "Paused", Centre({0, 172}, {460, 60}), ui::kTitle);
    struct Entry {
        const char* name;
        const char* label;
        const char* operation;
        ui::Look look;
    };
    const Entry entries[] = {{"ResumeButton", "Resume", "ResumeGame", ui::Look::Primary},
                             {"RestartButton", "Restart", "Restart", ui::Look::Secondary},
                             {"HomeButton", "Menu", "BackToMainMenu", ui::Look::Secondary},
                             {"StuntModeButton", "Stunts", "GoToStuntMode", ui::Look::Secondary}};
    float y = 84;
    for (const Entry& e : entries) {
        Bind(a, ui::AddButton(pause, e.name, e.label, Centre({0, y}, {340, 64}), e.look), &g, e.operation);
        y -= 78;
    }
    // What the music plays, between the title and the buttons.
    pause->AddComponent<NowPlaying>()->nowPlayingText =
        ui::AddText(pause, "NowPlayingText", NowPlaying::kNoTrack, Centre({0, 129}, {460, 24}), {20, ui::kTextMuted});
    g.PauseWindow = pause;
}

void BuildWindows(Assembly& a) {
    GameManager& g = *a.game;
    BuildPauseWindow(a);
    GameObject* added =
        ui::AddMessageWindow(a.canvas, "RewardedCoinsAddedWindow", std::to_string(kRewardedVideoCoins) + " coins added");
    const ui::Box ok = Centre({0, -70}, {200, 70});
    Bind(a, ui::AddButton(added, "CloseButton", "OK", ok), &g, "CloseRewardedCoinsAddedWindow");
    g.RewardedCoinsAddedWindow = added;
    GameObject* none = ui::AddMessageWindow(a.canvas, "RewardedVideoNotAvailableWindow", "No video right now");
    Bind(a, ui::AddButton(none, "CloseButton", "OK", ok), &g, "CloseRewardedNotAvailableWindow");
    g.RewardedVideoNotAvailableWindow = none;
    g.RewardedVideoCoins = kRewardedVideoCoins;
    GameObject* secret = ui::AddMessageWindow(a.canvas, "SecretModePromptWindow", "Stunt mode is open!");
    Bind(a, ui::AddButton(secret, "PlayButton", "Play", Centre({115, -70}, {200, 70})), &g, "GoToStuntMode");
    Ref<GameManager> game(&g);
    ui::AddButton(secret, "CloseButton", "Later", Centre({-115, -70}, {200, 70}), ui::Look::Secondary)
        ->AddListener([game] {
            if (GameManager* live = game.get()) live->ToggleSecretModePromptWindow(false);
        });
    g.SecretModePromptWindow = secret;
}

void BuildLoader(Assembly& a) {
    GameObject* loader = ui::AddImage(a.canvas, "Loader", Fill(), {0.05f, 0.08f, 0.14f, 1}, false)->gameObject();
    auto* loading = loader->AddComponent<Loading>();
    loading->LoadDefaultScene = true;
    loading->DefaultSceneIndex = scenes::kLevel;
    ui::AddText(loader, "Title", "Loading...", Centre({0, 40}, {600, 60}), ui::kTitle);
    loading->LoadingFiller = ui::AddBar(loader, "LoadingBar", Centre({0, -30}, {560, 24}), ui::kGold);
    a.game->Loader = loader;
}

// The mini map sits in the HUD's navigation map, the big map over everything.
// The big map's picture lets the pointer through to the map plane behind it (it
// is dragged there), its buttons do not.
void BuildMapPanels(Assembly& a) {
    GameObject* mini = ui::AddElement(a.game->NavigationMap.get(), "miniMap", Fill(6));
    mini->AddComponent<RawImage>()->set_texture("miniMapView");
    a.parts.openMapButton = mini->AddComponent<Button>();
    GameObject* big = ui::AddElement(a.canvas, "bigMap", Fill(), false);
    big->AddComponent<RawImage>()->set_texture("bigMapView");
    big->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
    GameObject* buttons = Group(big, "MapButtons");
    buttons->AddComponent<CanvasGroup>()->set_ignoreParentGroups(true);
    a.parts.closeMapButton =
        ui::AddButton(buttons, "CloseMapButton", "Close", At({1, 1}, {-kEdge, -kEdge}, {130, 64}), ui::Look::Secondary);
    a.parts.zoomInButton =
        ui::AddButton(buttons, "ZoomInButton", "+", At({1, 0}, {-kEdge, 112}, {80, 76}), ui::Look::Secondary);
    a.parts.zoomOutButton =
        ui::AddButton(buttons, "ZoomOutButton", "-", At({1, 0}, {-kEdge, 24}, {80, 76}), ui::Look::Secondary);
    a.parts.zoomStep = kZoomStep;
    a.parts.miniMap = mini;
    a.parts.bigMap = big;
    a.parts.canvasesToDisable = {a.game->PlayerHUD->GetComponent<CanvasGroup>(),
                                 a.game->AllControls->GetComponent<CanvasGroup>()};
}

}  // namespace

void BuildInterface(Assembly& a) {
    a.canvas = a.Obj("Canvas", nullptr);
    ui::MakeCanvas(*a.canvas);
    BuildHud(a);
    BuildControls(a);
    BuildStartPanel(a);
    BuildPickUpPopUp(a);
    BuildWorkShopPopUp(a);
    BuildCompletionPanel(a);
    BuildFaders(a);
    BuildStoryScreens(a);
    BuildWindows(a);
    BuildAdBreaks(a);
    BuildLoader(a);
    BuildMapPanels(a);
}

}  // namespace fh::content::level::detail
