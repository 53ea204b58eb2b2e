/*
 * Counts down while the panel is open, then asks for the rewarded interstitial and closes.
 * Nothanks closes it early and, with NothankAd set, asks for a plain interstitial instead.
 */
#include "ads/RewardedInterPanel.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace fh {

RewardedInterPanel::RewardedInterPanel() { Operation("Nothanks", [this] { Nothanks(); }); }

void RewardedInterPanel::OnEnable() { StartCoroutine(StartTimer()); }

Sequence RewardedInterPanel::StartTimer() {
    while (i > 0) {
        if (msg) msg->set_text("Ads Starting in " + std::to_string(i) + " sec");
        // Waits in real time, so the countdown also runs at time scale 0.
        co_await WaitRealtime(1);
        --i;
    }
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance()) ads->ShowRewardedInterStitial(Reward);
    // Without this refill the next opening would start at 0 and ask for the ad at once.
    i = 5;
    gameObject()->SetActive(false);
}

void RewardedInterPanel::Nothanks() {
    i = 5;
    if (NothankAd)
        if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance()) ads->ShowInterstitial({});
    gameObject()->SetActive(false);
}

}  // namespace fh
