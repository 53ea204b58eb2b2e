/*
 * Builds the ad service's objects on two canvases, one for the ads and a higher one for the
 * control that closes them. The helpers each create an object under a parent, attach its component
 * and fill its fields from an AdSlot or fixed layout values. AddAdService stores the results in
 * the AdsManagerWrapper, which thereby gets direct pointers and has no need to search by name.
 * Clicks run the other way: buttons are bound to a component by operation name. Creation order
 * matters on the ads canvas, as later children lie over earlier ones.
 */
#include "content/startup/AdServiceObjects.h"

#include "ads/AdsManagerWrapper.h"
#include "ads/AppOpen.h"
#include "ads/BannerAd.h"
#include "ads/Interstitial.h"
#include "ads/NativeAdPanel.h"
#include "ads/Rewarded.h"
#include "ads/RewardedInterPanel.h"
#include "ads/RewardedInterstitial.h"
#include "content/UiStyle.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace fh::content {

namespace {

// Over every scene's own UI: ads and their backdrop cover the game.
constexpr int kAdsSortingOrder = 50;
// Must stay above kAdsSortingOrder, or the black backdrop and the ads would cover the close
// button.
constexpr int kAdControlsSortingOrder = 100;

// Stretches the slot over its parent, so that whatever is placed inside it can use the whole
// canvas.
GameObject* SlotObject(GameObject* parent, const char* name) { return ui::AddElement(parent, name, ui::Fill()); }

// Works for any component with public AdUnitID and Active fields. Settings that only one format
// has are left to the caller, as with OnFocus for AppOpen.
template <class Slot>
Slot* AddFullScreenSlot(GameObject* parent, const char* name, const AdSlot& slot) {
    Slot* adapter = SlotObject(parent, name)->AddComponent<Slot>();
    adapter->AdUnitID = slot.ids;
    adapter->Active = slot.active;
    return adapter;
}

BannerAd* AddBannerSlot(GameObject* parent, const char* name, const AdSlot& slot) {
    BannerAd* banner = SlotObject(parent, name)->AddComponent<BannerAd>();
    banner->AdUnitID = slot.ids;
    // Without a size in the table the banner keeps the BannerSize it was constructed with.
    if (slot.size) banner->BannerSize = *slot.size;
    banner->BannerPos = slot.position;
    // The image has alpha 0: it shows nothing and is there to give the Button an area to be
    // clicked.
    Button* click = ui::AddImage(banner->gameObject(), "Click", ui::Fill(), Color{0, 0, 0, 0}, false)
                        ->gameObject()
                        ->AddComponent<Button>();
    // The operation is a plain string, so renaming it in BannerAd means changing it here as well;
    // the compiler does not link the two. The same goes for the other Bind calls.
    click->Bind(banner, "ClickBanner");
    banner->ClickArea = click->gameObject();
    return banner;
}

RewardedInterPanel* AddRewardPanel(GameObject* canvas) {
    // The names RewardPanel and NoThanks are part of kRewardPanelNoThanksPath, so they must change
    // together with it.
    GameObject* window = ui::AddWindow(canvas, "RewardPanel", {620, 320}, true);
    auto* panel = window->AddComponent<RewardedInterPanel>();
    // Both texts start empty; the panel component gets pointers to them so that it can fill them
    // in later.
    panel->RewardMsg = ui::AddText(window, "RewardMsg", "", ui::Centre({0, 90}, {560, 60}), ui::kHeading);
    panel->msg = ui::AddText(window, "Msg", "", ui::Centre({0, 10}, {560, 50}), ui::kBody);
    ui::AddButton(window, "NoThanks", "No thanks", ui::Centre({0, -100}, {240, 70}), ui::Look::Secondary)
        ->Bind(panel, "Nothanks");
    return panel;
}

RawImage* Picture(GameObject* parent, const char* name, const ui::Box& box) {
    return ui::AddElement(parent, name, box)->AddComponent<RawImage>();
}

// The native ad's panel in the lower right corner, hidden until something shows it.
GameObject* AddNativePanel(GameObject* canvas, const AdSlot& slot) {
    // The children's boxes are laid out for this 360 by 400 size. In the top row the icon spans x
    // -160 to -100, the headline -90 to 140 and the ad choices mark 140 to 170, so widening one
    // means moving its neighbour.
    GameObject* panel = ui::AddImage(canvas, "NativeAd", ui::At({1, 0}, {-200, 220}, {360, 400}), ui::kPanel, false)
                            ->gameObject();
    auto* native = panel->AddComponent<NativeAdPanel>();
    native->ids = slot.ids;
    // The component sits on the very object it is given as its panel.
    native->adNativePanel = panel;
    native->adIcon = Picture(panel, "Icon", ui::Centre({-130, 150}, {60, 60}));
    native->adChoices = Picture(panel, "AdChoices", ui::Centre({155, 170}, {30, 30}));
    native->adHeadline = ui::AddText(panel, "Headline", "", ui::Centre({25, 150}, {230, 60}), ui::kSmall);
    native->BodyImage = Picture(panel, "BodyImage", ui::Centre({0, 30}, {320, 160}));
    native->adAdvertiser = ui::AddText(panel, "Advertiser", "", ui::Centre({0, -80}, {320, 40}), ui::kSmall);
    native->adCallToAction = ui::AddText(panel, "CallToAction", "", ui::Centre({0, -150}, {300, 60}), ui::kBody);
    // The Button goes on the text's own object, so the words themselves are the click target.
    native->adCallToAction->gameObject()->AddComponent<Button>()->Bind(native, "ClickCallToAction");
    return panel;
}

}  // namespace

AdsManagerWrapper* AddAdService(Scene& scene, const AdUnitTable& units) {
    // This name is the first part of kRewardPanelNoThanksPath.
    GameObject* canvas = scene.CreateGameObject("AdsManager");
    ui::MakeCanvas(*canvas, kAdsSortingOrder);
    auto* ads = canvas->AddComponent<AdsManagerWrapper>();
    ads->testDeviceIds = units.testDeviceIds;
    // Under the banners' click areas, so a click on the strip's edge still reaches the banner.
    ads->TopBar = ui::AddImage(canvas, "TopBar", ui::Band(0, 8, 0), ui::kGold, false)->gameObject();
    // The string passed to Slot is the key into the ad unit table; the one before it only names
    // the object.
    ads->_banner = AddBannerSlot(canvas, "Banner", units.Slot("Banner"));
    ads->_rectBanner = AddBannerSlot(canvas, "RectBanner", units.Slot("RectBanner"));
    ads->_inter = AddFullScreenSlot<Interstitial>(canvas, "Interstitial", units.Slot("Interstitial"));
    // A second Interstitial component with its own ids, so the two are held and set up
    // independently.
    ads->_cp = AddFullScreenSlot<Interstitial>(canvas, "CpInterstitial", units.Slot("CpInterstitial"));
    ads->_rewarded = AddFullScreenSlot<Rewarded>(canvas, "Rewarded", units.Slot("Rewarded"));
    ads->_rewardInter =
        AddFullScreenSlot<RewardedInterstitial>(canvas, "RewardedInterstitial", units.Slot("RewardedInterstitial"));
    const AdSlot& appOpenSlot = units.Slot("AppOpen");
    AppOpen* appOpen = AddFullScreenSlot<AppOpen>(canvas, "AppOpen", appOpenSlot);
    // The shared template does not know this field, so it is set here from the same slot.
    appOpen->OnFocus = appOpenSlot.onFocus;
    ads->_appOpen = appOpen;
    // Opaque black, created after the slots but before the two panels below, which therefore lie
    // over it.
    ads->AdsBg = ui::AddImage(canvas, "AdsBg", ui::Fill(), Color{0, 0, 0, 1}, false)->gameObject();
    ads->RewardPanel = AddRewardPanel(canvas);
    ads->NativePanelreact = AddNativePanel(canvas, units.Slot("Native"));
    // Both fields point to one object: hiding it through either hides it for both.
    ads->NativePanel = ads->NativePanelreact;

    // This canvas's name and the button's name CloseAd together make up kCloseAdPath.
    GameObject* controls = scene.CreateGameObject(kAdControlsCanvas);
    ui::MakeCanvas(*controls, kAdControlsSortingOrder);
    Button* close = ui::AddButton(controls, "CloseAd", "Close X", ui::At({1, 1}, {-20, -20}, {180, 64}), ui::Look::Secondary);
    close->Bind(ads, "CloseFullScreenAd");
    // Only the button is switched off, not its canvas, so activating CloseControl is enough to
    // bring it up.
    close->gameObject()->SetActive(false);
    ads->AdControls = controls;
    ads->CloseControl = close->gameObject();
    return ads;
}

}  // namespace fh::content
