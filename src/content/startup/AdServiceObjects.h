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

// The canvas drawn above the ads, and the close control of a full-screen ad on it.
inline constexpr const char* kAdControlsCanvas = "AdControls";
inline constexpr const char* kCloseAdPath = "AdControls/CloseAd";

// The offer's decline control, as a player (or autoplay) finds it.
inline constexpr const char* kRewardPanelNoThanksPath = "AdsManager/RewardPanel/NoThanks";

}  // namespace fh::content
