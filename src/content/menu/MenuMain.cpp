// The main menu and what stands over every screen: the top bar with the three
// wallets, the prompts (leaving the game, the secret mode, the welcome prize)
// and the loading screen that leaves the menu.
#include <string>

#include "ads/AdService.h"
#include "ads/BAnnershowhide.h"
#include "ads/BannerRoom.h"
#include "common/AutoDeactivate.h"
#include "common/SceneNames.h"
#include "common/ShownWith.h"
#include "content/menu/MenuParts.h"
#include "menu/MainMenuController.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/ProcessWide.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"
#include "startup/UserConsentManager.h"

namespace fh::content::menu::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

// Feeds both the coin button's label and the controller's RewardedVideoCoins, so the offer on the
// button and the controller's figure change together.
constexpr int kRewardedVideoCoins = 500;
// Three badges fit the top edge of a tall screen beside a back button.
constexpr float kBadgeWidth = 160;
constexpr float kToastTime = 2.0f;
// Shared by the cash badge and the amount in the welcome prize, so cash looks the same in both
// places.
constexpr Color kCash{0.30f, 0.78f, 0.36f, 1};
constexpr Color kDiamond{0.40f, 0.85f, 0.95f, 1};

constexpr const char* kStorePageAddress = "https://farmhaul.example/store/farmhaul";
constexpr const char* kDeveloperPageAddress = "https://farmhaul.example/store/developer/farmhaul-studio";

// The welcome prize is up at the first menu of each run only.
bool& WelcomePrizeShown() {
    // Starts false. BuildPrompts reads it through the returned reference and then sets it, so
    // later menus in the same process find it true.
    static ProcessWide<bool> shown(false);
    return shown.get();
}

// A wallet's badge: a dark plate, the wallet's mark in its colour, and the amount
// in the text named `textName`, the plate's sibling (the controller writes it).
Text* Badge(GameObject* parent, const std::string& textName, const char* mark, Color colour, float fromRight) {
    // The box hangs from the top right corner: `fromRight` is the distance from the parent's right
    // edge to the badge's right edge.
    const ui::Box box = At({1, 1}, {-fromRight, -kEdge}, {kBadgeWidth, 56});
    GameObject* plate = ui::AddImage(parent, textName + "Badge", box, ui::kTrack)->gameObject();
    GameObject* icon = ui::AddImage(plate, "Mark", At({0, 0.5f}, {8, 0}, {40, 40}), colour)->gameObject();
    ui::AddText(icon, "Label", mark, Fill(), {26, ui::kTextDark});
    // The amount gets the plate's box less 56 in width. It keeps the right edge, so of 160 the
    // text takes the last 104 and starts past the mark, which covers 8 to 48.
    ui::Box text = box;
    text.size.x -= 56;
    return ui::AddText(parent, textName, "", text, {28, colour, TextAnchor::MiddleLeft});
}

// Callers show the toast with SetActive(true) and never hide it themselves; AutoDeactivate takes
// it down after kToastTime.
GameObject* Toast(GameObject* parent, std::string name, std::string message) {
    GameObject* toast = ui::AddToast(parent, std::move(name), Centre({0, -250}, {440, 64}));
    ui::AddText(toast, "Text", std::move(message), Fill(8), ui::kBody);
    toast->AddComponent<AutoDeactivate>()->DeactiveTime = kToastTime;
    return toast;
}

// The two video offers: cash through AddCash, coins through the controller's own offer.
void VideoButtons(MenuBuild& b, GameObject* window, float left) {
    // One toast serves both offers. It hangs on the canvas and not on the window, so its place is
    // measured from the middle of the screen.
    GameObject* none = Toast(b.canvas, "NoVideoToast", "No video right now, try again soon");
    Ref<GameObject> noVideo(none);
    Button* cash = ui::AddButton(window, "FreeCashButton", "FREE CASH  +1000", At({0, 0.5f}, {left, -120}, {360, 66}),
                                 ui::Look::Go);
    // With no video ready the click ends at the toast: no ad is asked for and no cash is added.
    OnClick(b, cash, [noVideo](MainMenuController& m) {
        if (!AdService::IsRewardedVideoAvailable()) {
            if (GameObject* toast = noVideo.get()) toast->SetActive(true);
            return;
        }
        // The reward callback runs later, when the menu may already be gone. It therefore keeps a
        // Ref and touches the controller only if that still resolves.
        Ref<MainMenuController> menu(&m);
        AdService::ShowRewardedVideo([menu] {
            if (MainMenuController* live = menu.get()) {
                live->AddCash();
                // Has to follow AddCash, so that the badges are written from the new total.
                live->Scoredisplay();
            }
        });
    });
    Button* coins = ui::AddButton(window, "FreeCoinsButton", "FREE COINS  +" + std::to_string(kRewardedVideoCoins),
                                  At({0, 0.5f}, {left, -196}, {360, 66}), ui::Look::Go);
    OnClick(b, coins, [noVideo](MainMenuController& m) {
        // Read before the controller's call, because starting a video may change the answer. The
        // toast then tells what was true at the moment of the click.
        const bool available = AdService::IsRewardedVideoAvailable();
        m.OnClickRewardedVideo();
        if (GameObject* toast = noVideo.get(); toast && !available) toast->SetActive(true);
    });
    b.menu->RewardedVideoCoins = kRewardedVideoCoins;
}

void PageButtons(MenuBuild& b, GameObject* window) {
    // Each row holds the object's name, the label and the controller operation that Bind looks up
    // by its text. Renaming an operation in the controller means changing its text here too.
    const char* pages[][3] = {{"RateUsButton", "Rate us", "RateUs"},
                              {"MoreGamesButton", "More games", "MoreGames"},
                              {"PrivacyButton", "Privacy", "OpenPrivacyPolicyLink"}};
    float x = kEdge;
    for (const auto& page : pages) {
        Bind(b, ui::AddButton(window, page[0], page[1], At({0, 0}, {x, kEdge}, {150, 54}), ui::Look::Secondary, 18),
             b.menu, page[2]);
        // Buttons are 150 wide and step by 160, which leaves a gap of 10 between neighbours.
        x += 160;
    }
    // Taken from the consent manager's constant, so the menu and the consent code share one
    // privacy address.
    b.menu->PrivacyPolicyAddress = UserConsentManager::kPrivacyPolicyAddress;
    b.menu->StorePageAddress = kStorePageAddress;
    b.menu->DeveloperPageAddress = kDeveloperPageAddress;
}

}  // namespace

// The buttons down the left, the showcase on the stage to their right.
void BuildMainMenu(MenuBuild& b) {
    GameObject* window = Group(b.canvas, "MainMenuWindow");
    window->AddComponent<BannerRoom>();  // under the banner while one is up
    // Ties the showcase to the window: whatever hides the window, such as the ANIMALS button,
    // needs no separate step for the showcase.
    window->AddComponent<ShownWith>()->others.push_back(b.showcase);
    // The column is laid out by hand around the middle of the left edge. The plate spans 147 to
    // 277 and PLAY 5 to 135, a gap of 12; changing one height means moving its neighbours.
    const float left = 40;
    // Over the buttons, not in a corner: the top bar fills the top edge of a tall screen.
    GameObject* plate = ui::AddImage(window, "LogoPlate", At({0, 0.5f}, {left, 212}, {360, 130}), ui::kTrack)
                            ->gameObject();
    ui::AddText(plate, "Logo", "farmhaul", At({0.5f, 1}, {0, -4}, {340, 84}), {64, ui::kGold});
    ui::AddText(plate, "Tagline", "The farm's animals need a ride", At({0.5f, 0}, {0, 8}, {340, 34}),
                {21, ui::kText});
    Button* play = ui::AddButton(window, "PlayButton", "PLAY", At({0, 0.5f}, {left, 70}, {360, 130}), ui::Look::Primary,
                                 56);
    // The truck view opens on the gallery's current truck, its prices on the shop bar.
    OnClick(b, play, [](MainMenuController& m) {
        m.GoToOpenWorldTruckSelection();
        m.truckAssembler();
        m.truckAssemblera();
    });
    Button* animals = ui::AddButton(window, "AnimalsButton", "ANIMALS", At({0, 0.5f}, {left, -40}, {360, 66}),
                                    ui::Look::Secondary);
    Ref<GameObject> main(window);
    // Needs only the window, so it listens on the button directly and not through OnClick, which
    // passes the controller. The Ref covers a window destroyed before the click.
    animals->AddListener([main] {
        if (GameObject* go = main.get()) go->SetActive(false);
    });
    VideoButtons(b, window, left);
    PageButtons(b, window);
    Button* exit = ui::AddButton(window, "ExitButton", "Exit", At({1, 0}, {-kEdge, kEdge}, {150, 54}), ui::Look::Stop, 22);
    // Only asks: this opens ExitWindow, and leaving is up to the Yes button that BuildPrompts puts
    // there.
    OnClick(b, exit, [](MainMenuController& m) { m.ToggleExit(true); });
    b.menu->MainMenuWindow = window;
}

void BuildTopBar(MenuBuild& b) {
    GameObject* bar = Group(b.canvas, "TopBar");
    // Under the banner while one is up.
    bar->AddComponent<BannerRoom>();
    // Badge width plus a gap of 8. Counted from the right edge, coins sit at kEdge, diamonds at
    // kEdge + 168 and cash at kEdge + 336.
    constexpr float kStep = kBadgeWidth + 8;
    b.menu->CashText = Badge(bar, "CashText", "$", kCash, 2 * kStep + kEdge);
    b.menu->DiamondsText = Badge(bar, "DiamondsText", "D", kDiamond, kStep + kEdge);
    Text* coins = ui::AddCoinBadge(bar, "CoinsText", At({1, 1}, {-kEdge, -kEdge}, {kBadgeWidth, 56}));
    // The coin text belongs to the EconomyManager, not to the menu controller. The root must
    // already have its "Economy" child with that component when the top bar is built, as the
    // lookup is used unchecked.
    b.root->transform()->Find("Economy")->gameObject()->GetComponent<EconomyManager>()->CoinsText = coins;
    // The totals show from the first frame on, once the controller has loaded them.
    auto* clock = bar->AddComponent<PlayableDirector>();
    // The director serves only as a trigger: it plays on awake, and its single signal stands at
    // time 0, so the rest of the duration does nothing.
    clock->set_duration(1);
    clock->set_playOnAwake(true);
    clock->AddSignal(0, "totals");
    // The binding goes by name, so the name is checked first. A missing operation is noted in
    // `faults` and the build goes on without the signal.
    if (b.menu->HasOperation("Scoredisplay"))
        clock->BindSignal("totals", b.menu, "Scoredisplay");
    else
        b.faults.push_back("menu: the controller has no Scoredisplay to show the totals");
}

void BuildPrompts(MenuBuild& b) {
    MainMenuController& m = *b.menu;
    GameObject* exit = ui::AddWindow(b.canvas, "ExitWindow", {520, 280}, true);
    // The prompts and the loader carry this component, while the main window and the top bar carry
    // BannerRoom and make room for the banner instead.
    exit->AddComponent<BAnnershowhide>();
    ui::AddText(exit, "Text", "Leave the farm?", Centre({0, 60}, {460, 70}), ui::kTitle);
    // Yes runs the controller's Dead operation; No goes back through ToggleExit(false), the
    // counterpart of the Exit button's call.
    Bind(b, ui::AddButton(exit, "YesButton", "Yes", Centre({-120, -60}, {200, 76}), ui::Look::Stop), &m, "Dead");
    OnClick(b, ui::AddButton(exit, "NoButton", "No", Centre({120, -60}, {200, 76})),
            [](MainMenuController& c) { c.ToggleExit(false); });
    m.ExitWindow = exit;

    GameObject* secret = ui::AddWindow(b.canvas, "SecretModeWindow", {560, 300}, true);
    secret->AddComponent<BAnnershowhide>();
    ui::AddText(secret, "Title", "Super Stunts unlocked!", Centre({0, 84}, {500, 60}), ui::kHeading);
    ui::AddText(secret, "Text", "The secret mode is open in Game modes", Centre({0, 20}, {500, 50}), ui::kBody);
    // The operation's text must match the controller's spelling letter for letter, "Propmt"
    // included.
    Bind(b, ui::AddButton(secret, "CloseButton", "Later", Centre({-125, -80}, {210, 72}), ui::Look::Secondary), &m,
         "CloseSecretModePropmtWindow");
    Bind(b, ui::AddButton(secret, "StuntButton", "Play", Centre({125, -80}, {210, 72})), &m, "LoadStuntModeGamePlay");
    m.SecretModeWindow = secret;

    // Must be read before the next line sets the flag. The first menu of a run gets true and an
    // open window; later ones get false and a hidden window.
    const bool welcome = !WelcomePrizeShown();
    // Set when the window is built, not when the prize is collected, so a prize left uncollected
    // does not come up again in the same run.
    WelcomePrizeShown() = true;
    GameObject* prize = ui::AddWindow(b.canvas, "PrizeWindow", {560, 320}, true, welcome);
    prize->AddComponent<BAnnershowhide>();
    ui::AddText(prize, "Title", "Welcome to the farm!", Centre({0, 100}, {500, 60}), ui::kHeading);
    ui::AddText(prize, "Text", "A gift for today's jobs:", Centre({0, 40}, {500, 44}), ui::kBody);
    // Built from the controller's own constant, so the promised amount follows any change to it.
    ui::AddText(prize, "Amount", "+" + std::to_string(MainMenuController::kAddCashAmount) + " cash",
                Centre({0, -14}, {500, 60}), {44, kCash});
    Button* collect = ui::AddButton(prize, "CollectButton", "COLLECT", Centre({0, -100}, {260, 76}), ui::Look::Go);
    Ref<GameObject> window(prize);
    OnClick(b, collect, [window](MainMenuController& c) {
        GameObject* go = window.get();
        // Hiding the window is also the record that the prize was paid: a second click finds it
        // inactive and returns before AddCash.
        if (!go || !go->activeSelf()) return;  // paid once
        c.AddCash();
        c.Scoredisplay();
        go->SetActive(false);
    });
}

void BuildLoader(MenuBuild& b) {
    // Built hidden and opaque over the whole canvas, so once shown it covers the other screens
    // beneath it.
    GameObject* loader = ui::AddImage(b.canvas, "Loader", Fill(), {0.05f, 0.08f, 0.14f, 1}, false)->gameObject();
    loader->AddComponent<BAnnershowhide>();
    auto* loading = loader->AddComponent<Loading>();
    // These two fields go together: they make the level scene the one this loader opens by
    // default.
    loading->LoadDefaultScene = true;
    loading->DefaultSceneIndex = scenes::kLevel;
    ui::AddText(loader, "Title", "Loading...", Centre({0, 40}, {600, 60}), ui::kTitle);
    // Loading gets the bar made here as its filler, so the bar has to exist before the loader is
    // used.
    loading->LoadingFiller = ui::AddBar(loader, "LoadingBar", Centre({0, -30}, {560, 24}), ui::kGold);
    b.menu->Loader = loader;
}

}  // namespace fh::content::menu::detail
