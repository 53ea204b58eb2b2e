/*
 * Plays the main menu one button at a time, on the unscaled clock. Each frame Tick works out which
 * window is on top, waits until it has stayed up for kReadingTime, then lets Act call that
 * window's handler, which makes at most one press. Press restarts the wait, so a job of several
 * presses, such as buying a truck, is spread over passes that each work out the next step from the
 * menu's state and the visit's fields. A new scene activation starts a new visit; a failed press
 * blocks the rest of it.
 */
#include "app/autoplay/MenuAutoplay.h"

#include <fmt/format.h>

#include <algorithm>

#include "ads/AdService.h"
#include "content/menu/MenuPaths.h"
#include "menu/MainMenuController.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/UI.h"
#include "startup/StoredKeys.h"

namespace fh::app {

namespace paths = content::menu;
using menu_choice::ShopTruck;
using menu_choice::Wallet;

namespace {

// A player reads a screen before pressing on.
constexpr double kReadingTime = 1.0;
// And listens to a track a while.
constexpr double kListeningTime = 4.0;

void Say(const std::string& text) { Trace::Emit("autoplay", "menu: " + text); }

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

bool AdOnScreen(Engine& engine) {
    const AdNetwork* ads = engine.GetService<AdNetwork>();
    return ads && ads->FullScreenAd().has_value();
}

}  // namespace

void MenuAutoplay::Tick(Engine& engine) {
    MainMenuController* menu = MainMenuController::Instance();
    if (!menu) return;
    now_ = engine.time().unscaledTime;
    // StartVisit has to run before Showing, which reads the prize and music windows that it looks
    // up.
    if (engine.sceneActivations() != visitOf_) StartVisit(engine, now_);
    const Screen screen = Showing(*menu);
    // Tested before the early returns below, so time spent under an ad or after a blocked press
    // counts toward the limit as well; the flag keeps it to one report a visit.
    if (!stuckReported_ && now_ - visitStartedAt_ > kMenuLimit) {
        stuckReported_ = true;
        ++stuck_;
        Say(fmt::format("stuck at {}", Name(screen)));
    }
    // A full-screen ad covers the menu until it is closed; then the screen is read again.
    if (screen != screen_ || AdOnScreen(engine)) {
        screen_ = screen;
        // While an ad is up this runs each frame, so the window gets a full kReadingTime after the
        // ad closes.
        readFrom_ = now_;
        return;
    }
    if (blocked_ || now_ - readFrom_ < kReadingTime) return;
    Act(*menu, screen);
}

// Clears what belongs to one visit, while visits_, bought_ and stuck_ keep counting across visits.
// With screen_ set to None, the first window seen counts as a change and gets its reading time.
void MenuAutoplay::StartVisit(Engine& engine, double now) {
    visitOf_ = engine.sceneActivations();
    visitStartedAt_ = readFrom_ = now;
    screen_ = Screen::None;
    ++visits_;
    videos_ = 0;
    lookPicked_ = false;
    buying_.reset();
    buyFailed_ = false;
    levelChosen_ = -1;
    blocked_ = false;
    stuckReported_ = false;
    prize_ = UI::Find(paths::kPrizeWindowPath);
    musicWindow_ = UI::Find(paths::kMusicWindowPath);
    // Sampled once, at the start: OpensMusic needs it later, when the prize window no longer
    // shows.
    welcomed_ = Shown(prize_);
    musicStep_ = 0;
}

// If several windows are active, the order of the tests decides: the first one shown wins, prompts
// before windows and the main menu last. With the levels and the modes both up, it answers Levels.
MenuAutoplay::Screen MenuAutoplay::Showing(const MainMenuController& menu) const {
    if (Shown(menu.Loader)) return Screen::None;  // on its way out
    // The prompts stand over the windows.
    if (Shown(prize_)) return Screen::Prize;
    if (Shown(menu.SecretModeWindow)) return Screen::SecretPrompt;
    if (Shown(menu.ExitWindow)) return Screen::Exit;
    if (Shown(musicWindow_)) return Screen::Music;
    if (Shown(menu.ModeSelectionWindowlevels1)) return Screen::Levels;
    if (Shown(menu.GameModesWindow)) return Screen::GameModes;
    if (Shown(menu.ModeSelectionWindow)) return Screen::Modes;
    if (Shown(menu.BigTruckSelectionUI)) return Screen::BigTruck;
    if (Shown(menu.TruckSelectionUI)) return Screen::Trucks;
    if (Shown(menu.MainMenuWindow)) return Screen::Main;
    return Screen::None;
}

const char* MenuAutoplay::Name(Screen screen) {
    switch (screen) {
        case Screen::Prize: return "the prize";
        case Screen::SecretPrompt: return "the secret mode's prompt";
        case Screen::Exit: return "the exit prompt";
        case Screen::Main: return "the main menu";
        case Screen::Trucks: return "the trucks";
        case Screen::BigTruck: return "the big truck";
        case Screen::Modes: return "the modes";
        case Screen::GameModes: return "the game modes";
        case Screen::Levels: return "the levels";
        case Screen::Music: return "the music window";
        case Screen::None: break;
    }
    return "no window";
}

void MenuAutoplay::Act(MainMenuController& menu, Screen screen) {
    switch (screen) {
        case Screen::Prize: return Press(paths::kPrizeCollectPath, "collects the prize");
        // The stunt mode waits for a stunt visit: on with the open world.
        case Screen::SecretPrompt: return Press(paths::kSecretPromptClosePath, "closes the secret mode's prompt");
        case Screen::GameModes:
            if (StuntVisit()) return Press(paths::kStuntModePath, "stunt ramps");
            return Press(paths::kGameModesBackPath, "back from the game modes");
        case Screen::Exit: return Press(paths::kExitNoPath, "stays in the game");
        case Screen::Main: return OnMain(menu);
        case Screen::Trucks: return OnTrucks(menu);
        case Screen::BigTruck: return OnBigTruck();
        case Screen::Modes: return OnModes();
        case Screen::Levels: return OnLevels(menu);
        case Screen::Music: return OnMusic();
        case Screen::None: return;
    }
}

void MenuAutoplay::OnMain(const MainMenuController& menu) {
    if (OpensMusic()) {
        musicStep_ = 1;
        return Press(paths::kMusicPath, "opens the music window");
    }
    const std::vector<ShopTruck> shop = Shop(menu);
    const std::optional<int> cheapest = menu_choice::CheapestNotOwned(shop);
    // Only cash comes with the video: a truck short of diamonds stays out of reach.
    if (cheapest && videos_ < kVideosPerVisit &&
        menu_choice::Afford(shop[static_cast<size_t>(*cheapest)], MainMenuController::totalCash(),
                            MainMenuController::totalDiamonds()) == Wallet::ShortOfCash &&
        AdService::IsRewardedVideoAvailable()) {
        ++videos_;
        return Press(paths::kFreeCashPath, fmt::format("watches the cash video for truck {}", *cheapest));
    }
    Press(paths::kMainPlayPath, "play");
}

// True at most once a visit, as OnMain moves musicStep_ off 0 when it opens the window, and only
// in a visit that began with the prize showing.
bool MenuAutoplay::OpensMusic() const { return musicStep_ == 0 && welcomed_ && musicWindow_; }

void MenuAutoplay::OnMusic() {
    // readFrom_ moves with each press, so the wait applies twice: a window first seen at 10 s gets
    // next at 14 s and close at 18 s at the earliest.
    if (now_ - readFrom_ < kListeningTime) return;
    if (musicStep_ == 1) {
        musicStep_ = 2;
        const MusicPlayer* player = MusicPlayer::Instance();
        const AudioClipPtr clip = player ? player->currentClip() : nullptr;
        return Press(paths::kMusicNextPath, fmt::format("next track after \"{}\"", clip ? clip->name() : "nothing"));
    }
    musicStep_ = 3;
    Press(paths::kMusicClosePath, "closes the music window");
}

// Each pass takes one step: it settles the last purchase, then moves the display one truck nearer,
// buys, picks a look or uses the truck shown. The purchase comes first because its outcome changes
// which truck is wanted.
void MenuAutoplay::OnTrucks(const MainMenuController& menu) {
    CheckBought();
    const std::vector<ShopTruck> shop = Shop(menu);
    // After a failed purchase nothing more is bought in this visit; otherwise the same truck could
    // be picked and its buy button pressed again and again.
    const std::optional<int> buy = buyFailed_ ? std::nullopt : TruckToBuy(menu);
    const std::optional<int> show = menu_choice::TruckToShow(shop, buy);
    const int shown = menu.truckindex;
    if (show && shown != *show) {
        const bool next = shown < *show;
        return Press(next ? paths::kTruckNextPath : paths::kTruckPrevPath,
                     fmt::format("{} truck, on to truck {}", next ? "next" : "previous", *show));
    }
    if (buy && *buy == shown) {
        buying_ = shown;
        const ShopTruck& t = shop[static_cast<size_t>(shown)];
        return Press(paths::kBuyPath, fmt::format("buys truck {} for {} cash and {} diamond{}", shown, t.cash,
                                                  t.diamonds, t.diamonds == 1 ? "" : "s"));
    }
    if (PickLook(Screen::Trucks)) return;
    Press(paths::kUsePath, fmt::format("uses truck {}", shown));
}

// The buy button pressed last: owned now, or given up for this visit.
void MenuAutoplay::CheckBought() {
    if (!buying_) return;
    const int truck = *buying_;
    buying_.reset();
    if (keys::Truck(truck).Get() > 0) {
        ++bought_;
        return;
    }
    buyFailed_ = true;
    Say(fmt::format("truck {} was not bought", truck));
}

void MenuAutoplay::OnBigTruck() {
    if (PickLook(Screen::BigTruck)) return;
    Press(paths::kBigTruckNextPath, "on from the big truck");
}

void MenuAutoplay::OnModes() {
    if (PickLook(Screen::Modes)) return;
    if (StuntVisit()) return Press(paths::kGameModesPath, "game modes");
    Press(paths::kOpenWorldPath, "open world");
}

// Asked on both the modes and the game modes screens. visits_ stays fixed during a visit, so the
// two agree, and a stunt visit that enters the game modes is not sent back out.
bool MenuAutoplay::StuntVisit() const { return visits_ % kStuntEvery == 0; }

void MenuAutoplay::OnLevels(const MainMenuController& menu) {
    GameObject* list = menu.btncontainer ? menu.btncontainer.get() : UI::Find(paths::kLevelButtonsPath);
    const int count = list ? static_cast<int>(list->transform()->childCount()) : 0;
    const int level = menu_choice::LevelToPlay(keys::lvl.Get(), count);
    // A missing list gives a count of 0 and list is dereferenced further down, so LevelToPlay has
    // to answer below 0 for that count.
    if (level < 0) {
        blocked_ = true;
        Say("no level to play");
        return;
    }
    // Takes two presses: the level's own button, then play once the menu's currentlevel agrees.
    // levelChosen_ starts at -1, so the button is pressed at least once even when currentlevel
    // already matches.
    if (levelChosen_ != level || menu.currentlevel != level) {
        levelChosen_ = level;
        const std::string name = list->transform()->GetChild(level)->gameObject()->name();
        return Press(std::string(paths::kLevelButtonsPath) + "/" + name, fmt::format("level {}", level));
    }
    Press(paths::kLevelPlayPath, fmt::format("plays level {}", level));
}

// Each visit picks one look, in turn on the truck, the big truck and the helicopter.
bool MenuAutoplay::PickLook(Screen screen) {
    static constexpr Screen kTurns[] = {Screen::Trucks, Screen::BigTruck, Screen::Modes};
    // When visits_ is 3 the turn falls on the trucks, at 4 on the big truck, at 5 on the modes,
    // then round again. Returning true tells the caller that this pass has had its press.
    if (lookPicked_ || kTurns[visits_ % 3] != screen) return false;
    lookPicked_ = true;
    switch (screen) {
        case Screen::Trucks: Press(paths::kTruckLookNextPath, "next look of the truck"); break;
        case Screen::BigTruck: Press(paths::kBigTruckLookNextPath, "next look of the big truck"); break;
        default: Press(paths::kHeliLookNextPath, "next look of the helicopter"); break;
    }
    return true;
}

std::vector<ShopTruck> MenuAutoplay::Shop(const MainMenuController& menu) const {
    // Cut to the shortest list so that an index is valid in all of them: 6 cash prices, 5 diamond
    // prices and 7 truck children give 5 rows. A row's index is also the truck's number in its
    // key.
    size_t n = std::min(menu.truckPrices.size(), menu.DiamondsPrices.size());
    if (const GameObject* trucks = menu.trucks.get())
        n = std::min(n, static_cast<size_t>(std::max(0, trucks->transform()->childCount())));
    std::vector<ShopTruck> shop(n);
    for (size_t i = 0; i < n; ++i)
        shop[i] = {menu.truckPrices[i], menu.DiamondsPrices[i], keys::Truck(static_cast<long long>(i)).Get() > 0};
    return shop;
}

std::optional<int> MenuAutoplay::TruckToBuy(const MainMenuController& menu) const {
    const std::vector<ShopTruck> shop = Shop(menu);
    const std::optional<int> cheapest = menu_choice::CheapestNotOwned(shop);
    if (!cheapest) return std::nullopt;
    const Wallet wallet = menu_choice::Afford(shop[static_cast<size_t>(*cheapest)], MainMenuController::totalCash(),
                                              MainMenuController::totalDiamonds());
    return wallet == Wallet::Affords ? cheapest : std::nullopt;
}

void MenuAutoplay::Press(std::string_view path, const std::string& what) {
    readFrom_ = now_;
    Say(what);
    if (UI::Press(path)) return;
    blocked_ = true;  // UI::Press said why; the visit is reported stuck in time
}

}  // namespace fh::app
