/*
 * Builds the pictures and texts of a native ad from a network outcome and records which scene
 * objects display them. The register methods all go through Register, which files a reference
 * under the asset kind. The two lookups read that map back and check each reference first, since
 * an object may be gone by then.
 */
#include "platform/services/ads/NativeAd.h"

#include <string_view>

#include "platform/core/Log.h"

namespace fh {

namespace {

constexpr std::string_view AssetName(NativeAsset asset) {
    switch (asset) {
        case NativeAsset::Image: return "image";
        case NativeAsset::Icon: return "icon";
        case NativeAsset::AdChoicesLogo: return "ad choices logo";
        case NativeAsset::Headline: return "headline";
        case NativeAsset::CallToAction: return "call to action";
        case NativeAsset::Advertiser: return "advertiser";
    }
    // Reached only for a value outside the enumerators; the switch covers each of them.
    return "unknown";
}

std::string Or(const std::string& text, std::string fallback) { return text.empty() ? std::move(fallback) : text; }

}  // namespace

// The member adUnitId_ is declared first in the class and so is initialized first; the icon and
// headline below read it, not the moved-from parameter. Reordering the members would break this.
NativeAd::NativeAd(std::string adUnitId, const AdOutcome& content)
    : adUnitId_(std::move(adUnitId)),
      icon_(AdPicture::Generate(adUnitId_ + "/icon", 64, 64, "icon")),
      adChoicesLogo_(AdPicture::Generate("ad choices", 16, 16, "ad choices logo")),
      headline_(Or(content.headline, "Sponsored: " + adUnitId_)),
      callToAction_(Or(content.callToAction, "Open")),
      advertiser_(Or(content.advertiser, "Ad network stand-in")) {
    // An outcome with 2 images gives keys ending in /image/0 and /image/1; a count of 0 leaves the
    // list empty.
    for (int i = 0; i < content.images; ++i)
        images_.push_back(AdPicture::Generate(adUnitId_ + "/image/" + std::to_string(i), 320, 180, "image " + std::to_string(i)));
}

bool NativeAd::RegisterImageObjects(const std::vector<GameObject*>& objects) {
    bool any = false;
    // Register stands left of the || so that it runs for each object; the other way round, the
    // first success would skip the rest.
    for (GameObject* object : objects) any = Register(NativeAsset::Image, object) || any;
    return any;
}

bool NativeAd::RegisterIconObject(GameObject* object) { return Register(NativeAsset::Icon, object); }
bool NativeAd::RegisterAdChoicesLogoObject(GameObject* object) { return Register(NativeAsset::AdChoicesLogo, object); }
bool NativeAd::RegisterHeadlineObject(GameObject* object) { return Register(NativeAsset::Headline, object); }
bool NativeAd::RegisterCallToActionObject(GameObject* object) { return Register(NativeAsset::CallToAction, object); }
bool NativeAd::RegisterAdvertiserObject(GameObject* object) { return Register(NativeAsset::Advertiser, object); }

std::vector<GameObject*> NativeAd::registered(NativeAsset asset) const {
    std::vector<GameObject*> out;
    auto it = registered_.find(asset);
    if (it == registered_.end()) return out;
    // References to objects that are gone are skipped here but stay in the map.
    for (auto& ref : it->second)
        if (GameObject* object = ref.get()) out.push_back(object);
    return out;
}

bool NativeAd::IsRegistered(const GameObject* object) const {
    if (!object) return false;
    for (const auto& [asset, refs] : registered_)
        for (const auto& ref : refs)
            if (ref.get() == object) return true;
    return false;
}

bool NativeAd::Register(NativeAsset asset, GameObject* object) {
    if (!object) return false;
    // Duplicates are not filtered: an object registered twice for one asset is listed twice by
    // registered().
    registered_[asset].emplace_back(object);
    // Checked first so that the text is built only when the trace is on.
    if (Trace::Enabled("ads"))
        Trace::Emit("ads", "native " + std::string(AssetName(asset)) + " object registered: " + object->name());
    return true;
}

}  // namespace fh
