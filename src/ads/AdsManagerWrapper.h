#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IAdService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/AdSize.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

class AdNetwork;
class AppOpen;
class BannerAd;
class GameObject;
class Interstitial;
class Rewarded;
class RewardedInterPanel;
class RewardedInterstitial;
class Text;

// The ad service: the one way the game loads and shows ads, through its format slots.
// Made in the first scene, it survives scene loads; the first live one wins.
class AdsManagerWrapper : public Behaviour, public IAdService {
public:
    static constexpr int kExecutionOrder = kPublisherOrder;
    static constexpr std::string_view kLogTag = "AdsManager";

    AdsManagerWrapper();

    Ref<Interstitial> _inter;
    Ref<Rewarded> _rewarded;
    Ref<BannerAd> _banner;
    Ref<BannerAd> _rectBanner;
    Ref<AppOpen> _appOpen;
    Ref<Interstitial> _cp;
    Ref<RewardedInterstitial> _rewardInter;
    Ref<RewardedInterPanel> RewardPanel;
    Ref<GameObject> NativePanel;
    Ref<GameObject> NativePanelreact;
    bool InitSucceded = false;
    bool AdShown = false;
    std::vector<std::string> testDeviceIds;
    AdSize adaptiveSize = AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth);
    Ref<Text> _log;
    Ref<GameObject> AdsBg;
    Ref<GameObject> TopBar;
    // The close control over a full-screen ad, on a canvas drawn above the ads: it
    // appears once the ad may be closed and works through the network's own close.
    Ref<GameObject> AdControls;
    Ref<GameObject> CloseControl;
    static constexpr double kCloseControlDelay = 2.0;  // real seconds an interstitial holds the screen

    static AdsManagerWrapper* Instance();

    void Awake() override;
    void Update() override;
    void CloseFullScreenAd();

    void initialize(bool agree) override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(std::function<void()> PerformFunction) override;
    void ShowCpinterstitial();
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::function<void()> obj) override;
    void ShowRewardedInterStitial(std::function<void()> obj);
    void ShowRewardedInterStitialHandler(std::function<void()> Reward, std::string msg, bool NoThanksAd);
    void ShowBanner(int adPosition, AdSize adSize);
    void ShowSmartBanner() override;
    void HideBanner() override;
    void ShowRectBanner(int adPosition, AdSize adsize);
    void ShowRectBanner_2();
    void HideRectBanner();
    void HideNativeAd();
    void ShowNativeAd();
    void ShowAppOpen();

    // The debug log behind the tag word, and the on-screen log line.
    static void Log(std::string_view text);

    // Shared by the slots.
    static AdNetwork* Network();
    static bool StoredConsent();
    // Every request carries the stored consent answer; without consent it asks for
    // non-personalised ads, and the trace says so.
    static AdRequest Request(std::string_view slot);
    // After a failed load: steps `index` to the next id of a slot's list and answers
    // true, or, with the list spent, puts it back to the first id and answers false.
    static bool NextAdUnit(int& index, size_t idCount);
    // Whether `ids[index]` exists; an empty list or a bad index gets an error line.
    static bool ValidIndex(const std::vector<std::string>& ids, int index, std::string_view slot);
    void ShowAdsBg(bool shown);
    // The backdrop for one second of real time (an app-open ad shown on return to the game).
    void FlashAdsBg();

private:
    Sequence InitialLoads();
    Sequence ShowInterstitialSequence();
    Sequence ShowRewardedSequence(std::function<void()> obj);
    Sequence ShowAppOpenSequence();
    Sequence HideAdsBgLater();
};

}  // namespace fh
