/*
 * Measures the banner strip every frame and, when its height changes, sets the group's rectangle
 * from the position and size saved in Awake. Starting from the saved values instead of the current
 * ones keeps successive changes from adding up, and gives back the original rectangle when the
 * strip goes.
 */
#include "ads/BannerRoom.h"

#include <algorithm>

#include "ads/AdsManagerWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace fh {

void BannerRoom::Awake() {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    basePosition_ = rect->anchoredPosition();
    baseSize_ = rect->sizeDelta();
}

// The network's pixels of the lowest strip touching the top, in the group's canvas units.
float BannerRoom::TopStripHeight() const {
    AdNetwork* network = AdsManagerWrapper::Network();
    Canvas* canvas = UiLayout::CanvasOf(*gameObject());
    if (!network || !canvas) return 0;
    int bottom = 0;
    for (const ShownAd& ad : network->OnScreen()) {
        // A strip must start at y 0 and span at least half the screen: at a screen width of 1000,
        // a width of 500 counts and 499 does not.
        if (ad.fullScreen || ad.rect.y != 0 || ad.rect.width * 2 < network->screenWidth()) continue;
        bottom = std::max(bottom, ad.rect.height);
    }
    if (bottom == 0) return 0;
    const float scale = UiLayout::ScaleFactor(*canvas, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return scale > 0 ? static_cast<float>(bottom) / scale : 0;
}

void BannerRoom::Update() {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    const float room = TopStripHeight();
    if (room == room_) return;
    room_ = room;
    // Shrunk from the top: the bottom edge stays where it was.
    rect->set_sizeDelta({baseSize_.x, baseSize_.y - room});
    // A size change spreads around the pivot, so the position has to make up for it. With pivot y
    // 0.5 and room 100, shrinking alone lifts the bottom edge by 50, and moving down by 50 puts it
    // back.
    rect->set_anchoredPosition({basePosition_.x, basePosition_.y - room * rect->pivot().y});
}

}  // namespace fh
