#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

class GameObject;
class NativeAd;
class NativeAdLoader;
class RawImage;
class Text;

// A panel that lays one native ad's parts into its own pictures and texts. Each time it
// is hidden it asks for a fresh ad, so the next showing has a new one.
class NativeAdPanel : public Behaviour {
public:
    NativeAdPanel();

    std::vector<std::string> ids;
    std::shared_ptr<NativeAd> adNative;
    Ref<GameObject> adNativePanel;
    Ref<RawImage> adIcon;
    Ref<RawImage> BodyImage;
    Ref<RawImage> adChoices;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;
    bool IsLoaded = false;
    Ref<Text> bodyText;
    int idNum = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Requestnative();
    void RequestNaiveWithBtn();
    void HandleOnNativeAdLoaded(const std::shared_ptr<NativeAd>& ad);
    void HandleNativeAdFailedToLoad(const AdError& error);
    void DisplayAd(NativeAd& ad);
    // The call-to-action's button: a click on the shown ad, through the network.
    void ClickCallToAction();
    void HandleNativeAdClicked();

private:
    std::shared_ptr<NativeAdLoader> loader_;
};

}  // namespace fh
