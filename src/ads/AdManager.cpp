/*
 * Runs down a process-wide timer while a level controller exists and, at zero, freezes the
 * player's body, counts down on screen and asks AdsManagerWrapper for an interstitial. AdTimeStart
 * arms the timer: Update counts only while it is set, CheckAdTime clears it, and TapToContinue
 * sets it again with a fresh interval. A break is left through TapToContinue or
 * NoAdsToDisplayBack, which hide the windows, restore the time scale and release the body.
 */
#include "ads/AdManager.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fh {

AdManager::AdManager() {
    Operation("TapToContinue", [this] { TapToContinue(); });
    Operation("NoAdsToDisplayBack", [this] { NoAdsToDisplayBack(); });
    Operation("HideAllBanner", [this] { HideAllBanner(); });
    Operation("ShowSmartBanner", [this] { ShowSmartBanner(); });
    Operation("ShowRectBanner", [this] { ShowRectBanner(); });
}

ProcessWide<float>& AdManager::TimeToDisplayAd() {
    static ProcessWide<float> value{0.0f};
    return value;
}

ProcessWide<float>& AdManager::_TimeToDisplayAd() {
    static ProcessWide<float> value{0.0f};
    return value;
}

ProcessWide<bool>& AdManager::LoadTimer() {
    static ProcessWide<bool> value{false};
    return value;
}

AdManager* AdManager::Instance() { return Registration<AdManager>::Get(); }

void AdManager::Awake() {
    // A later instance leaves the registration alone, so Instance() goes on returning the first
    // one while it is live.
    if (!Instance()) Registration<AdManager>::Register(*this, *this);
}

float AdManager::Remote() const { return RemoteInterval ? RemoteInterval() : 0.0f; }

void AdManager::Start() {
    // With an interval of 60 and 45 seconds left at a scene change, LoadTimer is already set and
    // the next scene goes on from 45.
    if (!LoadTimer().get()) {
        TimeToDisplayAd() = Remote();
        LoadTimer() = true;
    }
    // Read, then stored inverted, so the flag alternates from one Start to the next, beginning
    // with false when nothing is stored.
    AlternateAd = PlayerPrefs::GetInt("AlternateAd", 0) != 0;
    PlayerPrefs::SetInt("AlternateAd", AlternateAd ? 0 : 1);
}

void AdManager::Update() {
    if (!AdTimeStart || IsTimeOff) return;
    if (!LevelControllerExists || !LevelControllerExists()) return;
    TimeToDisplayAd() = TimeToDisplayAd().get() - Time::deltaTime();
    if (TimeToDisplayAd().get() <= 0) CheckAdTime();
}

void AdManager::CheckAdTime() {
    if (TimeToDisplayAd().get() > 0) return;
    // Cleared before the coroutine starts: the time stays at or below zero, so Update would
    // otherwise begin another countdown on the next frame.
    AdTimeStart = false;
    if (WaitingForAdWindow) WaitingForAdWindow->SetActive(true);
    StartCoroutine(StartShowingAd());
}

void AdManager::Freeze(bool frozen) {
    Rigidbody* body = ActivePlayerBody ? ActivePlayerBody() : nullptr;
    if (body) body->set_isKinematic(frozen);
}

Sequence AdManager::StartShowingAd() {
    Freeze(true);
    // Real-time waits keep this running at any time scale; three waits of 1 s and one of 0.3 s put
    // the ad request about 3.3 s after the freeze.
    for (int left = 3; left > 0; --left) {
        if (timeText) timeText->set_text("SHOWING AD IN : " + std::to_string(left));
        co_await WaitRealtime(1);
    }
    if (timeText) timeText->set_text("SHOWING AD");
    co_await WaitRealtime(0.3);
    CallScreenAD();
}

void AdManager::CallScreenAD() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance();
    if (ads && ads->IsInterstitialAvailable()) {
        ads->ShowInterstitial({});
        if (WaitingForAdWindow)
            if (Image* picture = WaitingForAdWindow->GetComponent<Image>()) picture->set_color(Color{0, 0, 0, 1});
        if (BGB) BGB->SetActive(true);
        return;
    }
    if (WaitingForAdWindow) WaitingForAdWindow->SetActive(false);
    if (NoAdToDisplayWindow) NoAdToDisplayWindow->SetActive(true);
}

void AdManager::TapToContinue() {
    // The interval is refilled before play resumes; with the spent value still there, the next
    // counted frame would start another break.
    TimeToDisplayAd() = Remote();
    AdTimeStart = true;
    if (TapToContinueWindow) TapToContinueWindow->SetActive(false);
    if (WaitingForAdWindow) WaitingForAdWindow->SetActive(false);
    Time::set_timeScale(1);
    Freeze(false);
}

void AdManager::NoAdsToDisplayBack() {
    if (NoAdToDisplayWindow) NoAdToDisplayWindow->SetActive(false);
    if (WaitingForAdWindow) WaitingForAdWindow->SetActive(false);
    Time::set_timeScale(1);
    Freeze(false);
}

void AdManager::setAdTimer(bool sett) { IsTimeOff = sett; }

void AdManager::HideAllBanner() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance()) ads->HideBanner();
}

void AdManager::ShowSmartBanner() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance()) ads->ShowSmartBanner();
}

void AdManager::ShowRectBanner() {}

}  // namespace fh
