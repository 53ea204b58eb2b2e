#pragma once
#include <functional>

#include "ads/IAdService.h"

namespace fh {

class Object;

// The process-wide way to the ad service. Every call is traced ("ads"); while no ad
// service has registered (a scene started on its own, without the first scene's
// service) a call does nothing else: no ad is shown and no reward is granted.
namespace AdService {

// The ad service component registers itself when created; it counts as gone once
// `owner` is destroyed, so a stale registration is never called.
void Register(Object& owner, IAdService& service);
void Unregister(const IAdService& service);
IAdService* Get();

void initialize(bool agree);
void ShowSmartBanner();
void HideBanner();
bool IsRewardedVideoAvailable();
void ShowRewardedVideo(std::function<void()> onReward);
bool IsInterstitialAvailable();
void ShowInterstitial(std::function<void()> PerformFunction = {});

}  // namespace AdService

}  // namespace fh
