#pragma once
#include "content/AdUnitTable.h"
#include "platform/core/Scene.h"

namespace fh {
class AdsManagerWrapper;
}

namespace fh::content {

// The ad service of the whole run, on a canvas of its own that survives scene loads:
// its format slots filled from `units`, the ads backdrop, the top bar and the
// rewarded-interstitial offer.
AdsManagerWrapper* AddAdService(Scene& scene, const AdUnitTable& units);

// The offer's decline control, as a player (or autoplay) finds it.
inline constexpr const char* kRewardPanelNoThanksPath = "AdsManager/RewardPanel/NoThanks";

}  // namespace fh::content
