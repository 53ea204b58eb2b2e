/*
 * Loads ads through one slot object per format and shows them on request, as the service
 * registered behind AdService. initialize starts the ad network, whose callback runs InitialLoads;
 * that requests the first ads one after another and then sets InitSucceded, which several of the
 * show and availability calls require. Interstitial and rewarded ads are shown by coroutines that
 * hold the AdsBg backdrop up for one real second. Update and CloseFullScreenAd handle the close
 * control by asking the network which ad is on screen.
 */
#include "ads/AdsManagerWrapper.h"

#include "ads/AdService.h"
#include "ads/AppOpen.h"
#include "ads/BannerAd.h"
#include "ads/Interstitial.h"
#include "ads/Rewarded.h"
#include "ads/RewardedInterPanel.h"
#include "ads/RewardedInterstitial.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Scene.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace fh {

AdsManagerWrapper::AdsManagerWrapper() {
    Operation("ShowSmartBanner", [this] { ShowSmartBanner(); });
    Operation("HideBanner", [this] { HideBanner(); });
    Operation("ShowRectBanner_2", [this] { ShowRectBanner_2(); });
    Operation("HideNativeAd", [this] { HideNativeAd(); });
    Operation("ShowNativeAd", [this] { ShowNativeAd(); });
    Operation("ShowAppOpen", [this] { ShowAppOpen(); });
    Operation("ShowCpinterstitial", [this] { ShowCpinterstitial(); });
    Operation("CloseFullScreenAd", [this] { CloseFullScreenAd(); });
}

AdsManagerWrapper* AdsManagerWrapper::Instance() { return Registration<AdsManagerWrapper>::Get(); }

void AdsManagerWrapper::Awake() {
    AdsManagerWrapper* live = Instance();
    // A duplicate removes its own controls as well as itself, and returns before registering, so
    // the live instance stays the registered one.
    if (live && live != this) {
        if (AdControls) Object::Destroy(AdControls.get());
        Object::Destroy(gameObject());
        return;
    }
    Registration<AdsManagerWrapper>::Register(*this, *this);
    AdService::Register(*this, *this);
    Object::DontDestroyOnLoad(gameObject());
    // The controls are a separate object, so they need their own call to survive a scene load
    // along with this one.
    if (AdControls) Object::DontDestroyOnLoad(AdControls.get());
}

// A rewarded ad may be closed at any time (the reward is lost); the others once they
// have held the screen a moment.
void AdsManagerWrapper::Update() {
    if (!CloseControl) return;
    AdNetwork* network = Network();
    std::optional<ShownAd> ad = network ? network->FullScreenAd() : std::nullopt;
    // An interstitial shown for 1.9 s keeps the control hidden and at 2.0 s reveals it, while a
    // rewarded ad reveals it at once. With no ad on screen this is false, which hides the control
    // again.
    bool closable = ad && (ad->rewarded || ad->shownFor >= kCloseControlDelay);
    if (CloseControl->activeSelf() != closable) CloseControl->SetActive(closable);
}

void AdsManagerWrapper::CloseFullScreenAd() {
    AdNetwork* network = Network();
    // Asked again at the press, not remembered from Update, so a press after the ad has gone does
    // nothing.
    std::optional<ShownAd> ad = network ? network->FullScreenAd() : std::nullopt;
    if (ad) network->Close(ad->id);
}

AdNetwork* AdsManagerWrapper::Network() { return Engine::Get().GetService<AdNetwork>(); }

bool AdsManagerWrapper::StoredConsent() { return PlayerPrefs::GetInt("userConsent", 0) != 0; }

bool AdsManagerWrapper::NextAdUnit(int& index, size_t idCount) {
    // With three ids, 0 steps to 1 and 1 to 2, then 2 returns to 0 with false. The cast comes
    // before the subtraction so that an empty list gives -1; in size_t it would wrap to a huge
    // count.
    if (index < static_cast<int>(idCount) - 1) {
        ++index;
        return true;
    }
    index = 0;
    return false;
}

AdRequest AdsManagerWrapper::Request(std::string_view slot) {
    AdRequest request;
    // A player who has not answered yet reads as 0, and so is treated like one who refused.
    request.userConsent = PlayerPrefs::GetInt("userConsent", 0);
    request.nonPersonalised = *request.userConsent == 0;
    if (request.nonPersonalised && Trace::Enabled("ads"))
        Trace::Emit("ads", std::string(slot) + " request non-personalised: consent refused");
    return request;
}

bool AdsManagerWrapper::ValidIndex(const std::vector<std::string>& ids, int index, std::string_view slot) {
    if (ids.empty()) {
        Debug::LogError(std::string(slot) + ": no ad-unit id, this slot shows no ads");
        return false;
    }
    if (index < 0 || index >= static_cast<int>(ids.size())) {
        Debug::LogError(std::string(slot) + ": ad-unit index " + std::to_string(index) + " is outside its id list");
        return false;
    }
    return true;
}

void AdsManagerWrapper::Log(std::string_view text) {
    // The tag is joined without a separator, so "Init Success" is logged as "AdsManagerInit
    // Success"; the on-screen line gets the text without the tag.
    Debug::Log(std::string(kLogTag) + std::string(text));
    AdsManagerWrapper* ads = Instance();
    if (ads && ads->_log) ads->_log->set_text(std::string(text));
}

void AdsManagerWrapper::ShowAdsBg(bool shown) {
    if (AdsBg) AdsBg->SetActive(shown);
}

void AdsManagerWrapper::FlashAdsBg() {
    ShowAdsBg(true);
    StartCoroutine(HideAdsBgLater());
}

Sequence AdsManagerWrapper::HideAdsBgLater() {
    co_await WaitRealtime(1);
    ShowAdsBg(false);
}

// The argument is not used: Request reads the stored consent for each ad request, so a changed
// answer applies from the next request.
void AdsManagerWrapper::initialize(bool) {
    AdNetwork* network = Network();
    if (!network) {
        Debug::LogError("AdsManagerWrapper: this engine has no ad network");
        return;
    }
    // The network may answer after this component is gone, so the callback holds a Ref and tests
    // it before starting the coroutine.
    Ref<AdsManagerWrapper> self(this);
    network->Initialize([self] {
        if (self) self->StartCoroutine(self->InitialLoads());
    });
    if (!testDeviceIds.empty()) network->SetRequestConfiguration(RequestConfiguration{testDeviceIds});
}

Sequence AdsManagerWrapper::InitialLoads() {
    Log("Init Success");
    // An inactive slot is skipped along with its pause; with the first three slots active, the
    // app-open load is reached after about 0.6 s.
    if (_inter && _inter->Active) {
        _inter->LoadAd();
        co_await WaitRealtime(0.2);
    }
    if (_rewarded && _rewarded->Active) {
        _rewarded->LoadAd();
        co_await WaitRealtime(0.2);
    }
    if (_rewardInter && _rewardInter->Active) {
        _rewardInter->LoadAd();
        co_await WaitRealtime(0.2);
    }
    if (_appOpen && _appOpen->Active) _appOpen->LoadAd();
    // Means that the first loads were requested, not that they brought an ad; isAdAvailable on the
    // slot still decides that.
    InitSucceded = true;
}

bool AdsManagerWrapper::IsInterstitialAvailable() { return InitSucceded && _inter && _inter->isAdAvailable(); }

void AdsManagerWrapper::ShowInterstitial(std::function<void()>) {
    // The continuation is not run: callers go on at once.
    if (IsInterstitialAvailable()) StartCoroutine(ShowInterstitialSequence());
}

Sequence AdsManagerWrapper::ShowInterstitialSequence() {
    ShowAdsBg(true);
    if (_inter) _inter->ShowAd();
    co_await WaitRealtime(1);
    ShowAdsBg(false);
}

void AdsManagerWrapper::ShowCpinterstitial() {
    if (InitSucceded && _cp) _cp->ShowAd();
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() { return InitSucceded && _rewarded && _rewarded->isAdAvailable(); }

void AdsManagerWrapper::ShowRewardedVideo(std::function<void()> obj) {
    // When no ad is ready, obj is dropped without being called, so no reward is given.
    if (IsRewardedVideoAvailable()) StartCoroutine(ShowRewardedSequence(std::move(obj)));
}

Sequence AdsManagerWrapper::ShowRewardedSequence(std::function<void()> obj) {
    ShowAdsBg(true);
    if (_rewarded) _rewarded->ShowAd(std::move(obj));
    co_await WaitRealtime(1);
    ShowAdsBg(false);
}

void AdsManagerWrapper::ShowRewardedInterStitial(std::function<void()> obj) {
    if (InitSucceded && _rewardInter) _rewardInter->ShowAd(std::move(obj));
}

void AdsManagerWrapper::ShowRewardedInterStitialHandler(std::function<void()> Reward, std::string msg, bool NoThanksAd) {
    // The offer panel opens only if its ad is ready, and its fields are filled before it is
    // activated so that it never appears with the previous offer's reward or text. Otherwise
    // Reward is dropped, and NoThanksAd decides whether a plain interstitial is tried instead.
    if (_rewardInter && _rewardInter->IsAdAvailable()) {
        RewardedInterPanel* panel = RewardPanel.get();
        if (!panel) return;
        panel->Reward = std::move(Reward);
        if (panel->RewardMsg) panel->RewardMsg->set_text(std::move(msg));
        panel->NothankAd = NoThanksAd;
        panel->gameObject()->SetActive(true);
        return;
    }
    if (NoThanksAd && _inter) _inter->ShowAd();
}

void AdsManagerWrapper::ShowBanner(int adPosition, AdSize adSize) {
    if (_banner) _banner->ShowAd(adPosition, adSize);
}

void AdsManagerWrapper::ShowSmartBanner() {
    if (_banner) _banner->ShowAd(static_cast<int>(AdPosition::Top), adaptiveSize);
    if (TopBar) TopBar->SetActive(true);
}

void AdsManagerWrapper::HideBanner() {
    if (TopBar) TopBar->SetActive(false);
    if (_banner) _banner->HideAd();
}

void AdsManagerWrapper::ShowRectBanner(int adPosition, AdSize adsize) {
    if (InitSucceded && _rectBanner) _rectBanner->ShowAd(adPosition, adsize);
}

void AdsManagerWrapper::ShowRectBanner_2() {
    // The top banner makes way for the rectangle; HideRectBanner may bring it back.
    HideBanner();
    ShowRectBanner(static_cast<int>(AdPosition::BottomRight), AdSize::MediumRectangle());
}

void AdsManagerWrapper::HideRectBanner() {
    if (!InitSucceded) return;
    if (_rectBanner) _rectBanner->HideAd();
    // With exactly one scene loaded the top banner stays as it is; with two, for instance, it is
    // shown again.
    if (SceneManager::sceneCount() != 1) ShowSmartBanner();
}

void AdsManagerWrapper::HideNativeAd() {
    if (NativePanelreact) NativePanelreact->SetActive(false);
    HideRectBanner();
}

void AdsManagerWrapper::ShowNativeAd() {}

void AdsManagerWrapper::ShowAppOpen() {
    // HideNativeAd must come first: through HideRectBanner it can show the top banner again, which
    // the HideBanner after it then removes.
    HideNativeAd();
    HideBanner();
    StartCoroutine(ShowAppOpenSequence());
}

Sequence AdsManagerWrapper::ShowAppOpenSequence() {
    HideBanner();
    if (_appOpen) _appOpen->ShowAd();
    AdShown = true;
    co_await WaitRealtime(1);
    // This sequence does not raise the backdrop itself; it only makes sure that it is down a
    // second later.
    ShowAdsBg(false);
}

}  // namespace fh
