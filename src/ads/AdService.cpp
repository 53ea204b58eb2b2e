#include "ads/AdService.h"

#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace fh::AdService {

namespace {

struct Registration {
    Ref<Object> owner;
    IAdService* service = nullptr;
};

ProcessWide<Registration>& Current() {
    static ProcessWide<Registration> current;
    return current;
}

// The live service, tracing the call either way; null when there is none.
IAdService* Route(std::string_view call) {
    IAdService* service = Get();
    Trace::Emit("ads", std::string(call) + (service ? "" : ": no ad service, nothing shown"));
    return service;
}

}  // namespace

void Register(Object& owner, IAdService& service) { Current() = Registration{Ref<Object>(&owner), &service}; }

void Unregister(const IAdService& service) {
    if (Current().get().service == &service) Current() = Registration{};
}

IAdService* Get() {
    const Registration& r = Current().get();
    return r.owner ? r.service : nullptr;
}

void initialize(bool agree) {
    if (IAdService* s = Route(std::string("initialize(") + (agree ? "true" : "false") + ")")) s->initialize(agree);
}

void ShowSmartBanner() {
    if (IAdService* s = Route("ShowSmartBanner")) s->ShowSmartBanner();
}

bool IsRewardedVideoAvailable() {
    IAdService* s = Route("IsRewardedVideoAvailable");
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
