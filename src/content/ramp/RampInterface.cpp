// The ramp scene's screen: the HUD (coins, pause), the drive controls with their
// on-screen pedals, the pause, complete, failed and reward windows, the fader and
// the loader. Objects carry the names of the fields they fill, so a control is
// pressed by its path ("Canvas/LevelCompleteWindow/NextButton").
#include <string>

#include "ads/BannerRoom.h"
#include "common/SceneNames.h"
#include "content/UiStyle.h"
#include "content/level/TruckKit.h"
#include "content/ramp/RampParts.h"
#include "level/DriveControls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ramp/RampModeGameManager.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::content::ramp::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

// Gap between the two HUD elements and the screen corner they hang from. The signs follow the
// corner: the badge at the top left moves by +20 and -20, the pause button at the top right by -20
// and -20.
constexpr float kEdge = 20;

// Needs the "Economy" object that BuildControllers puts directly under the root. It is found by
// that name, so a rename there must be made here too. The pause button goes through Bind, like the
// window buttons.
void BuildHud(RampAssembly& a) {
    GameObject* hud = ui::AddElement(a.canvas, "HUD", Fill());
    hud->AddComponent<BannerRoom>();
    Text* coins = ui::AddCoinBadge(hud, "CoinsText", At({0, 1}, {kEdge, -kEdge}, {230, 60}));
    a.root->transform()->Find("Economy")->gameObject()->GetComponent<EconomyManager>()->CoinsText = coins;
    Bind(a, ui::AddButton(hud, "PauseButton", "Pause", At({1, 1}, {-kEdge, -kEdge}, {110, 60}), ui::Look::Secondary),
         "Pause");
}

// The truck's controls: held while shown, its kit always up (the only vehicle here).
void BuildControls(RampAssembly& a) {
    GameObject* controls = ui::AddElement(a.canvas, "TruckPlayerControls", Fill());
    // TruckPlayer is read at this moment, not looked up later, which is why Assemble runs
    // BuildTruck before BuildInterface.
    controls->AddComponent<DriveControls>()->target = a.ramp->TruckPlayer;
    level::AddTruckPedals(ui::AddElement(controls, "TouchKit", Fill()));
    a.ramp->TruckPlayerControls = controls;
}

// One button of a window's column. `name` becomes the last part of the button's path, so it must
// match RampPaths.h, and `operation` must be a name the controller knows, or Bind records a fault
// that refuses the scene.
struct Entry {
    const char* name;
    const char* label;
    const char* operation;
    ui::Look look;
};

// A column of buttons from `top` down, one per entry.
void Buttons(RampAssembly& a, GameObject* window, std::initializer_list<Entry> entries, float top) {
    // Buttons are 64 high and 78 apart, which leaves a gap of 14. In the pause window `top` is 56,
    // so the three centres lie at 56, -22 and -100, and the last one ends at -132, inside the
    // window's lower edge at -200.
    for (const Entry& e : entries) {
        Bind(a, ui::AddButton(window, e.name, e.label, Centre({0, top}, {340, 64}), e.look), e.operation);
        top -= 78;
    }
}

void BuildPauseWindow(RampAssembly& a) {
    GameObject* pause = ui::AddWindow(a.canvas, "PauseWindow", {520, 400}, true);
    ui::AddText(pause, "Title", "Paused", Centre({0, 140}, {460, 60}), ui::kTitle);
    Buttons(a, pause,
            {{"ResumeButton", "Resume", "Resume", ui::Look::Primary},
             {"RestartButton", "Restart", "Restart", ui::Look::Secondary},
             {"HomeButton", "Back to the farm", "Home", ui::Look::Secondary}},
            56);
    a.ramp->PauseWindow = pause;
}

// The column sits at 64, -14 and -92 and ends at -124. The video button at -190 begins at -158, so
// a fourth entry in the column would land at -170 and overlap it.
void BuildCompleteWindow(RampAssembly& a) {
    GameObject* done = ui::AddWindow(a.canvas, "LevelCompleteWindow", {620, 540}, true);
    ui::AddText(done, "Title", "Course complete!", Centre({0, 220}, {560, 60}), {42, ui::kGold});
    ui::AddText(done, "CoinsLabel", "Coins", Centre({-90, 150}, {200, 60}), {28, ui::kTextMuted, TextAnchor::MiddleRight});
    // Starts empty because the reward differs from course to course; the controller keeps the
    // label so that the number can be filled in later.
    a.ramp->LevelRewardCoinText =
        ui::AddText(done, "LevelRewardCoinText", "", Centre({90, 150}, {200, 60}), {44, ui::kGold, TextAnchor::MiddleLeft});
    Buttons(a, done,
            {{"NextButton", "Next course", "NextLevel", ui::Look::Primary},
             {"RestartButton", "Again", "Restart", ui::Look::Secondary},
             {"HomeButton", "Back to the farm", "Home", ui::Look::Secondary}},
            64);
    // Kept out of the column because its label is put together from the table's coin count, while
    // the entries hold plain literals.
    Bind(a,
         ui::AddButton(done, "RewardedVideoButton", "+" + std::to_string(a.table.rewardedVideoCoins) + " coins",
                       Centre({0, -190}, {340, 64}), ui::Look::Go),
         "OnClickRewardedVideo");
    a.ramp->LevelCompleteWindow = done;
}

// Two buttons, centred at 20 and -58; there is no way on to the next course from here.
void BuildFailedWindow(RampAssembly& a) {
    GameObject* failed = ui::AddWindow(a.canvas, "LevelFailedWindow", {520, 340}, true);
    ui::AddText(failed, "Title", "Crashed!", Centre({0, 110}, {460, 60}), {42, ui::kStop});
    Buttons(a, failed,
            {{"RestartButton", "Try again", "Restart", ui::Look::Primary},
             {"HomeButton", "Back to the farm", "Home", ui::Look::Secondary}},
            20);
    a.ramp->LevelFailedWindow = failed;
}

// `close` is the controller operation behind the OK button. Each message window passes its own, so
// closing one does not depend on the other. The window is returned for the caller to store on the
// controller.
GameObject* MessageWindow(RampAssembly& a, std::string name, std::string message, const char* close) {
    GameObject* window = ui::AddMessageWindow(a.canvas, std::move(name), std::move(message));
    Bind(a, ui::AddButton(window, "CloseButton", "OK", Centre({0, -70}, {200, 70})), close);
    return window;
}

// The coin count on the controller, the text of the message and the label of the video button all
// come from the same table value, so what is promised and what is announced cannot drift apart.
void BuildRewardWindows(RampAssembly& a) {
    a.ramp->RewardedVideoCoins = a.table.rewardedVideoCoins;
    a.ramp->RewardedCoinsAddedWindow =
        MessageWindow(a, "RewardedCoinsAddedWindow", std::to_string(a.table.rewardedVideoCoins) + " coins added",
                      "CloseRewardedCoinsAddedWindow");
    a.ramp->RewardedVideoNotAvailableWindow =
        MessageWindow(a, "RewardedVideoNotAvailableWindow", "No video right now", "CloseRewardedNotAvailableWindow");
}

// Reloads this scene unless Home points it at the level.
void BuildLoader(RampAssembly& a) {
    GameObject* loader = ui::AddImage(a.canvas, "Loader", Fill(), {0.05f, 0.08f, 0.14f, 1}, false)->gameObject();
    auto* loading = loader->AddComponent<Loading>();
    loading->LoadDefaultScene = true;
    loading->DefaultSceneIndex = scenes::kRamp;
    ui::AddText(loader, "Title", "Loading...", Centre({0, 40}, {600, 60}), ui::kTitle);
    loading->LoadingFiller = ui::AddBar(loader, "LoadingBar", Centre({0, -30}, {560, 24}), ui::kGold);
    a.ramp->Loader = loader;
}

}  // namespace

// Runs after the controllers and the truck exist, since the builders read both. The canvas comes
// first because the others hang their elements on it, and its name begins the paths in
// RampPaths.h. The call order is also the order of the canvas's children: the fader follows the
// HUD and controls and precedes the windows, and the loader is last.
void BuildInterface(RampAssembly& a) {
    a.canvas = a.Obj("Canvas");
    ui::MakeCanvas(*a.canvas);
    BuildHud(a);
    BuildControls(a);
    a.ramp->Fader = ui::AddImage(a.canvas, "Fader", Fill(), {0, 0, 0, 0.85f}, false)->gameObject();
    BuildPauseWindow(a);
    BuildCompleteWindow(a);
    BuildFailedWindow(a);
    BuildRewardWindows(a);
    BuildLoader(a);
}

}  // namespace fh::content::ramp::detail
