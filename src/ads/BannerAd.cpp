/*
 * Requests a banner view for one slot, tries further ad unit ids when loads fail, and keeps an
 * optional click area laid over the shown banner. ShowAd records size and position and LoadAd
 * reads them on every attempt, so a retry with another id asks for the same banner. AdLoading
 * stays true after a successful load and turns further ShowAd calls away until HideAd or an
 * abandoned attempt clears it. Update stands apart from this flow and follows the view's
 * visibility, position and size.
 */
#include "ads/BannerAd.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Screen.h"
#include "platform/services/ads/BannerView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace fh {

BannerAd::BannerAd() { Operation("ClickBanner", [this] { ClickBanner(); }); }

// The handlers come off before Destroy, so an old view cannot report into the slot once LoadAd has
// put a new one there.
void BannerAd::DestroyView() {
    if (!AdView) return;
    AdView->onLoaded.Clear();
    AdView->onFailedToLoad.Clear();
    AdView->onAdClicked.Clear();
    AdView->Destroy();
    AdView.reset();
}

void BannerAd::ShowAd(int adPosition, AdSize _adSize) {
    Debug::Log(std::string("AdLoading") + (AdLoading ? "True" : "False"));
    if (AdLoading) return;
    BannerSize = _adSize;
    BannerPos = adPosition;
    AdHideCalled = false;
    AdCount = 0;
    LoadAd();
}

void BannerAd::LoadAd() {
    Consent = AdsManagerWrapper::StoredConsent();
    AdLoading = true;
    DestroyView();
    AdNetwork* network = AdsManagerWrapper::Network();
    const std::string& name = gameObject()->name();
    std::optional<AdPosition> position = AdPositionFromIndex(BannerPos);
    if (!position) Debug::LogError(name + ": banner position " + std::to_string(BannerPos) + " is not 0 to 6");
    if (!network || !position || !AdsManagerWrapper::ValidIndex(AdUnitID, AdCount, name)) {
        AdLoading = false;
        return;
    }
    AdsManagerWrapper::Log(name + " Loading with ID Number" + std::to_string(AdCount));
    AdView = BannerView::Create(*network, AdUnitID[AdCount], BannerSize, *position);
    Ref<BannerAd> self(this);
    AdView->onFailedToLoad.Add([self](const AdError& e) { if (self) self->AdFailedtoLoad(e); });
    AdView->onLoaded.Add([self] { if (self) self->AdLoaded(); });
    AdView->onAdClicked.Add([self] { if (self) self->AdClicked(); });
    AdView->LoadAd(AdsManagerWrapper::Request(name));
}

void BannerAd::AdLoaded() {
    AdsManagerWrapper::Log(gameObject()->name() + " Loaded with ID Number" + std::to_string(AdCount));
    // A banner that finishes loading while the hide flag is set is taken down instead of left up;
    // ShowAd lowers the flag before it requests.
    if (!AdHideCalled) return;
    AdLoading = false;
    DestroyView();
}

void BannerAd::AdFailedtoLoad(const AdError&) {
    if (AdsManagerWrapper::NextAdUnit(AdCount, AdUnitID.size())) {
        LoadAd();
        return;
    }
    // The failed view stays in AdView, but without this handler a further failure from it cannot
    // enter this method again.
    if (AdView) AdView->onFailedToLoad.Clear();
    AdsManagerWrapper::Log(gameObject()->name() + " Failed to Load");
    AdLoading = false;
}

void BannerAd::HideAd() {
    AdHideCalled = true;
    // Lets the next ShowAd through, which would otherwise return at its AdLoading test.
    AdLoading = false;
    DestroyView();
}

void BannerAd::ClickBanner() {
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network || !AdView) return;
    network->ClickBanner(AdView->id());
}

void BannerAd::AdClicked() { AdsManagerWrapper::Log(gameObject()->name() + " Clicked"); }

// The click area follows the banner: where the network shows it, in the canvas's units.
void BannerAd::Update() {
    if (!ClickArea) return;
    AdNetwork* network = AdsManagerWrapper::Network();
    const bool shown = network && AdView && AdView->visible();
    if (ClickArea->activeSelf() != shown) ClickArea->SetActive(shown);
    if (!shown) return;
    Canvas* canvas = UiLayout::CanvasOf(*ClickArea);
    auto* rect = ClickArea->GetComponent<RectTransform>();
    if (!canvas || !rect) return;
    const float scale = UiLayout::ScaleFactor(*canvas, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Written as a negated test so that NaN is turned away too; it would pass a test for scale <=
    // 0.
    if (!(scale > 0)) return;
    const AdRect r = AdView->size().Place(AdView->position(), network->screenWidth(), network->screenHeight());
    rect->set_anchorMin({0, 1});
    rect->set_anchorMax({0, 1});
    rect->set_pivot({0, 1});
    // With anchors and pivot at the top left, canvas y grows upward while the network's y grows
    // downward, hence the minus sign. At scale 2, a banner at (100, 40) of 600 by 100 pixels gives
    // position (50, -20) and size (300, 50).
    rect->set_anchoredPosition({r.x / scale, -r.y / scale});
    rect->set_sizeDelta({r.width / scale, r.height / scale});
}

void BannerAd::OnDestroy() { DestroyView(); }

}  // namespace fh
