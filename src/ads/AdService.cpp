/*
 * Forwards ad calls to whichever IAdService is registered, so callers need no reference to the
 * component behind it. The ad calls go through Route, which looks the service up afresh, so a
 * service that registers late or goes away is noticed at the next call.
 */
#include "ads/AdService.h"

#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Registration.h"

namespace fh::AdService {

namespace {

// The live service, tracing the call either way; null when there is none.
IAdService* Route(std::string_view call) {
    IAdService* service = Get();
    // The text is built only while the trace is on; without a service, HideBanner is traced as
    // "HideBanner: no ad service, nothing shown".
    if (Trace::Enabled("ads")) Trace::Emit("ads", std::string(call) + (service ? "" : ": no ad service, nothing shown"));
    return service;
}

}  // namespace

void Register(Object& owner, IAdService& service) { Registration<IAdService>::Register(owner, service); }

void Unregister(const IAdService& service) { Registration<IAdService>::Unregister(service); }

IAdService* Get() { return Registration<IAdService>::Get(); }

void initialize(bool agree) {
    if (IAdService* s = Route(std::string("initialize(") + (agree ? "true" : "false") + ")")) s->initialize(agree);
}

void ShowSmartBanner() {
    if (IAdService* s = Route("ShowSmartBanner")) s->ShowSmartBanner();
}

void HideBanner() {
    if (IAdService* s = Route("HideBanner")) s->HideBanner();
}

bool IsRewardedVideoAvailable() {
    IAdService* s = Route("IsRewardedVideoAvailable");
    // No service gives the same false as a service with no ad ready, so callers need only this one
    // check.
    return s && s->IsRewardedVideoAvailable();
}

void ShowRewardedVideo(std::function<void()> onReward) {
    if (IAdService* s = Route("ShowRewardedVideo")) s->ShowRewardedVideo(std::move(onReward));
}

bool IsInterstitialAvailable() {
    IAdService* s = Route("IsInterstitialAvailable");
    return s && s->IsInterstitialAvailable();
}

void ShowInterstitial(std::function<void()> PerformFunction) {
    if (IAdService* s = Route("ShowInterstitial")) s->ShowInterstitial(std::move(PerformFunction));
}

}  // namespace fh::AdService
