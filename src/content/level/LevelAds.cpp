// The level's forced ad break: its controller and the windows it shows.
#include "ads/AdManager.h"
#include "ads/BAnnershowhide.h"
#include "ads/InGameAdTimer.h"
#include "content/UiStyle.h"
#include "content/level/LevelParts.h"
#include "content/startup/StartupScenes.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/DidozuvuduzaDataManager.h"

namespace fh::content::level::detail {

namespace {

// The interval the remote configuration manager holds now: the designer's record
// until a fetched one replaces it. A level started on its own has no manager and
// keeps the designer's interval.
float RemoteInterval() {
    DidozuvuduzaDataManager* config = DidozuvuduzaDataManager::Instance();
    return config ? config->_ServerGameData.TimeToForceDisplayAd : kDefaultTimeToForceDisplayAd;
}

Rigidbody* ActivePlayerBody() {
    GameManager* game = GameManager::Instance();
    GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    return player ? player->GetComponent<Rigidbody>() : nullptr;
}

// A longer commercial break beside the forced one: once per visit of the level, after
// ten minutes of play.
constexpr float kCommercialBreakInterval = 600.0f;

void AddCommercialBreak(Assembly& a) {
    auto* timer = a.Obj("InGameAdTimer")->AddComponent<InGameAdTimer>();
    timer->AdTime = kCommercialBreakInterval;
    GameObject* loading = ui::AddToast(a.canvas, "LoadingAdScreen", ui::Centre({0, 0}, {420, 90}));
    ui::AddText(loading, "Text", "Loading ad...", ui::Fill(), ui::kHeading);
    timer->LoadingAdScreen = loading;
    GameObject* none = ui::AddWindow(a.canvas, "NoAdWindow", {480, 260}, true);
    ui::AddText(none, "Text", "No ad to show right now", ui::Centre({0, 44}, {420, 100}), ui::kHeading);
    Bind(a, ui::AddButton(none, "BackButton", "OK", ui::Centre({0, -70}, {200, 70})), timer, "NoAdToDisplayWindowBack");
    timer->NoAdWindow = none;
}

}  // namespace

void BuildAdBreaks(Assembly& a) {
    auto* breaks = a.Obj("AdManager")->AddComponent<AdManager>();
    breaks->RemoteInterval = RemoteInterval;
    breaks->LevelControllerExists = [] { return GameManager::Instance() != nullptr; };
    breaks->ActivePlayerBody = ActivePlayerBody;

    // Full screen and opaque: the countdown, then black behind the interstitial.
    Image* waiting = ui::AddImage(a.canvas, "WaitingForAdWindow", ui::Fill(), ui::kPanel, false);
    GameObject* window = waiting->gameObject();
    breaks->WaitingForAdWindow = window;
    breaks->timeText = ui::AddText(window, "TimeText", "", ui::Centre({0, 40}, {700, 90}), ui::kCount);
    GameObject* bgb = ui::AddElement(window, "BGB", ui::Fill(), false);
    breaks->BGB = bgb;
    breaks->TapToContinueWindow = bgb;
    Bind(a, ui::AddButton(bgb, "TapToContinue", "Tap to continue", ui::Centre({0, -120}, {360, 80})), breaks,
         "TapToContinue");

    GameObject* none = ui::AddWindow(a.canvas, "NoAdToDisplayWindow", {480, 260}, true);
    ui::AddText(none, "Text", "No ad to show right now", ui::Centre({0, 44}, {420, 100}), ui::kHeading);
    Bind(a, ui::AddButton(none, "BackButton", "OK", ui::Centre({0, -70}, {200, 70})), breaks, "NoAdsToDisplayBack");
    breaks->NoAdToDisplayWindow = none;

    AddCommercialBreak(a);

    // The top banner stays off the pause menu.
    if (GameObject* pause = a.game->PauseWindow.get()) pause->AddComponent<BAnnershowhide>();
}

}  // namespace fh::content::level::detail
