/*
 * Counts AdTime down and, once it falls below zero, opens the loading screen and has CallSimpleAd
 * follow a second later. AdCalled halts the countdown from that moment; in this class
 * TapToContinue and ResetAdTimer clear it and refill AdTime from AdTimePreset.
 */
#include "ads/InGameAdTimer.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "platform/services/prefs/PlayerPrefs.h"

namespace fh {

InGameAdTimer::InGameAdTimer() {
    Operation("CallSimpleAd", [this] { CallSimpleAd(); });
    Operation("NoAdToDisplayWindowBack", [this] { NoAdToDisplayWindowBack(); });
    Operation("TapToContinue", [this] { TapToContinue(); });
    Operation("ResetAdTimer", [this] { ResetAdTimer(); });
    Operation("CallCPAd", [this] { CallCPAd(); });
}

InGameAdTimer* InGameAdTimer::Instance() { return Registration<InGameAdTimer>::Get(); }

void InGameAdTimer::Awake() { Registration<InGameAdTimer>::Register(*this, *this); }

void InGameAdTimer::Start() {
    // The countdown uses up AdTime itself, so the designer's value is kept here for the resets. A
    // reset before Start would take the preset's initial 0.
    AdTimePreset = AdTime;
    AlternateAd = PlayerPrefs::GetInt("AlternateAd", 0) != 0;
}

void InGameAdTimer::Update() {
    if (AdCalled) return;
    AdTime -= Time::deltaTime();
    if (AdTime >= 0) return;
    AdCalled = true;
    ExecuteCommercialBreak();
}

void InGameAdTimer::ExecuteCommercialBreak() {
    if (LoadingAdScreen) LoadingAdScreen->SetActive(true);
    Invoke("CallSimpleAd", 1);
}

void InGameAdTimer::CallSimpleAd() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance();
    bool available = ads && ads->IsInterstitialAvailable();
    if (LoadingAdScreen) LoadingAdScreen->SetActive(false);
    if (available) {
        ads->ShowInterstitial({});
        return;
    }
    if (NoAdWindow) NoAdWindow->SetActive(true);
    // Stops scaled time while the window is up; NoAdToDisplayWindowBack or TapToContinue sets it
    // to 1 again, whatever the scale was before.
    Time::set_timeScale(0);
}

void InGameAdTimer::NoAdToDisplayWindowBack() {
    if (NoAdWindow) NoAdWindow->SetActive(false);
    Time::set_timeScale(1);
}

void InGameAdTimer::TapToContinue() {
    AlternateAd = !AlternateAd;
    // Stored under the key that Start reads, so the flipped value carries over to the next Start.
    PlayerPrefs::SetInt("AlternateAd", AlternateAd ? 1 : 0);
    AdTime = AdTimePreset;
    AdCalled = false;
    Time::set_timeScale(1);
    if (TapToContinueWindow) TapToContinueWindow->SetActive(false);
}

void InGameAdTimer::ResetAdTimer() {
    AdCalled = false;
    AdTime = AdTimePreset;
}

void InGameAdTimer::CallCPAd() {}

}  // namespace fh
