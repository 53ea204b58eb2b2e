/*
 * Requests a native ad through a loader, spreads its parts over the panel's elements and tells the
 * ad which object shows which part. A failed load moves idNum to the next id and asks again, while
 * RequestNaiveWithBtn steps through the ids by hand. Hiding the panel clears IsLoaded and requests
 * at once, so OnEnable asks again only if no ad has arrived by then.
 */
#include "ads/NativeAdPanel.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/NativeAd.h"
#include "platform/services/ads/NativeAdLoader.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace fh {

namespace {

// The panel's picture element shows the ad's picture by name.
void Put(RawImage* element, const AdPicture& picture) {
    // An ad that lacks this picture leaves the element's present texture in place.
    if (element && !picture.empty()) element->set_texture("ad:" + picture.label);
}

// An element that is not set becomes a null object, and DisplayAd passes that null on to the
// Register calls.
GameObject* ObjectOf(Component* element) { return element ? element->gameObject() : nullptr; }

}  // namespace

NativeAdPanel::NativeAdPanel() {
    Operation("RequestNaiveWithBtn", [this] { RequestNaiveWithBtn(); });
    Operation("ClickCallToAction", [this] { ClickCallToAction(); });
}

// A true left here would make OnEnable skip the first request.
void NativeAdPanel::Awake() { IsLoaded = false; }

void NativeAdPanel::OnEnable() {
    if (!IsLoaded) Requestnative();
}

void NativeAdPanel::OnDisable() {
    IsLoaded = false;
    Requestnative();
}

void NativeAdPanel::Requestnative() {
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network || !AdsManagerWrapper::ValidIndex(ids, idNum, gameObject()->name())) return;
    // The member keeps the loader owned by the panel while the answer is awaited; a local pointer
    // would give up its hold when this method returns.
    loader_ = NativeAdLoader::Create(*network, ids[idNum]);
    Ref<NativeAdPanel> self(this);
    loader_->onNativeAdLoaded.Add([self](const std::shared_ptr<NativeAd>& ad) { if (self) self->HandleOnNativeAdLoaded(ad); });
    loader_->onFailedToLoad.Add([self](const AdError& e) { if (self) self->HandleNativeAdFailedToLoad(e); });
    loader_->LoadAd(AdsManagerWrapper::Request("Native"));
}

void NativeAdPanel::RequestNaiveWithBtn() {
    // Wraps at the end of the list: with three ids, idNum goes 0, 1, 2 and back to 0. An empty
    // list gives 0.
    idNum = ids.empty() || idNum + 1 >= static_cast<int>(ids.size()) ? 0 : idNum + 1;
    Requestnative();
}

void NativeAdPanel::HandleOnNativeAdLoaded(const std::shared_ptr<NativeAd>& ad) {
    if (!ad) return;
    IsLoaded = true;
    if (adNative) adNative->onAdClicked.Clear();  // the old ad's clicks are no longer this panel's
    adNative = ad;
    Ref<NativeAdPanel> self(this);
    ad->onAdClicked.Add([self] { if (self) self->HandleNativeAdClicked(); });
    DisplayAd(*ad);
}

void NativeAdPanel::HandleNativeAdFailedToLoad(const AdError& error) {
    // With three ids, failures move idNum from 0 to 1 to 2, and a failure at 2 writes the message;
    // idNum then stays at 2 for the next request. Casting before subtracting makes the limit -1
    // for an empty list, where unsigned arithmetic would wrap to a huge number.
    if (idNum < static_cast<int>(ids.size()) - 1) {
        ++idNum;
        Requestnative();
        return;
    }
    if (adHeadline) adHeadline->set_text("Native ad failed to load: " + error.message);
}

void NativeAdPanel::ClickCallToAction() {
    AdNetwork* network = AdsManagerWrapper::Network();
    if (!network || !adNative || !adCallToAction) return;
    // Passes the same object that DisplayAd registered as the ad's call to action.
    network->ClickNative(adNative, adCallToAction->gameObject());
}

void NativeAdPanel::HandleNativeAdClicked() { AdsManagerWrapper::Log(gameObject()->name() + " Clicked"); }

void NativeAdPanel::DisplayAd(NativeAd& ad) {
    // Without a main picture the body keeps the one it shows.
    if (!ad.images().empty() && BodyImage) {
        Put(BodyImage.get(), ad.images().front());
        ad.RegisterImageObjects({BodyImage->gameObject()});
    }
    Put(adIcon.get(), ad.icon());
    Put(adChoices.get(), ad.adChoicesLogo());
    if (adHeadline) adHeadline->set_text(ad.headline());
    if (adAdvertiser) adAdvertiser->set_text(ad.advertiser());
    if (adCallToAction) adCallToAction->set_text(ad.callToAction());
    // Registration belongs to the ad, not the panel, so it is repeated for each ad displayed, even
    // though the elements stay the same.
    ad.RegisterIconObject(ObjectOf(adIcon.get()));
    ad.RegisterAdChoicesLogoObject(ObjectOf(adChoices.get()));
    ad.RegisterHeadlineObject(ObjectOf(adHeadline.get()));
    ad.RegisterCallToActionObject(ObjectOf(adCallToAction.get()));
    ad.RegisterAdvertiserObject(ObjectOf(adAdvertiser.get()));
}

}  // namespace fh
