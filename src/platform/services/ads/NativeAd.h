#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/AdNetworkConfig.h"
#include "platform/services/ads/AdPicture.h"

namespace fh {

// The parts of a native ad a panel lays out itself.
enum class NativeAsset { Image, Icon, AdChoicesLogo, Headline, CallToAction, Advertiser };

// A loaded native ad: pictures and texts for the game's own panel, and the scene objects
// that show them, registered so the network can attribute views and clicks.
class NativeAd {
public:
    NativeAd(std::string adUnitId, const AdOutcome& content);

    AdEvent<> onAdClicked;  // the player clicked one of its registered objects (AdNetwork::ClickNative)

    const std::string& adUnitId() const { return adUnitId_; }
    const std::vector<AdPicture>& images() const { return images_; }  // may be empty
    const AdPicture& icon() const { return icon_; }
    const AdPicture& adChoicesLogo() const { return adChoicesLogo_; }
    const std::string& headline() const { return headline_; }
    const std::string& callToAction() const { return callToAction_; }
    const std::string& advertiser() const { return advertiser_; }

    // Each is false (and registers nothing) for a missing object.
    bool RegisterImageObjects(const std::vector<GameObject*>& objects);
    bool RegisterIconObject(GameObject* object);
    bool RegisterAdChoicesLogoObject(GameObject* object);
    bool RegisterHeadlineObject(GameObject* object);
    bool RegisterCallToActionObject(GameObject* object);
    bool RegisterAdvertiserObject(GameObject* object);

    // The registered objects still alive, in registration order.
    std::vector<GameObject*> registered(NativeAsset asset) const;
    bool IsRegistered(const GameObject* object) const;

private:
    bool Register(NativeAsset asset, GameObject* object);

    std::string adUnitId_;
    std::vector<AdPicture> images_;
    AdPicture icon_;
    AdPicture adChoicesLogo_;
    std::string headline_;
    std::string callToAction_;
    std::string advertiser_;
    std::map<NativeAsset, std::vector<Ref<GameObject>>> registered_;
};

}  // namespace fh
