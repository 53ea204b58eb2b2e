#pragma once
#include <functional>

namespace fh {

// What the game asks of the ad service outside the ad components themselves. The
// ad service (AdsManagerWrapper, made in the first scene) implements it and registers
// itself with AdService, so that start-up, menus and levels call it without knowing it.
class IAdService {
public:
    virtual ~IAdService() = default;

    // Starts the ad SDK; the flag is the caller's consent, the stored answer is what
    // the ad formats read when they request ads.
    virtual void initialize(bool agree) = 0;
    // The top banner at the top of the screen in the adaptive size, with its bar.
    virtual void ShowSmartBanner() = 0;
    // Takes the banner and its bar off the screen; a later ShowSmartBanner brings
    // them back. Nothing happens when no banner is shown.
    virtual void HideBanner() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    // `onReward` runs once on the main thread after the user earned the reward, and
    // never when the ad is closed early, fails, or was not available.
    virtual void ShowRewardedVideo(std::function<void()> onReward) = 0;
    virtual bool IsInterstitialAvailable() = 0;
    // Shows the interstitial when one is loaded. `PerformFunction` is accepted and
    // never run: callers carry on at once and must not wait for it.
    virtual void ShowInterstitial(std::function<void()> PerformFunction) = 0;
};

}  // namespace fh
