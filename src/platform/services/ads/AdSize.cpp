/*
 * Turns a requested banner size into pixels for a given screen. Resolve settles width and height,
 * and Place calls it and then shifts the rectangle to the wanted edge, corner or centre.
 */
#include "platform/services/ads/AdSize.h"

#include <fmt/format.h>

#include <algorithm>

namespace fh {

AdRect AdSize::Resolve(int screenWidth, int screenHeight) const {
    // Raised to at least 1 first, because std::clamp below needs its upper bound not to be under
    // its lower one.
    screenWidth = std::max(screenWidth, 1);
    screenHeight = std::max(screenHeight, 1);
    int width = width_ == kFullWidth ? screenWidth : std::clamp(width_, 1, screenWidth);
    // No size is taller than the screen, however small the window.
    switch (type_) {
        // The limits are inclusive: a screen 400 high gets 32, 720 gets 50 and 721 gets 90.
        case Type::SmartBanner:
            // Taller strips on taller screens, as phone banners do.
            return {0, 0, screenWidth, std::min(screenHeight <= 400 ? 32 : screenHeight <= 720 ? 50 : 90, screenHeight)};
        case Type::MediumRectangle:
            return {0, 0, std::min(300, screenWidth), std::min(250, screenHeight)};
        case Type::AnchoredAdaptive: {
            // An adaptive strip scales with the width, within the usual 50..90 band.
            const long long scaled = static_cast<long long>(width) * 50 / 320;
            // Width 320 gives 50 and 480 gives 75; 1280 scales to 200 and is cut to 90. The screen
            // height is applied last, so it can push the strip below 50.
            return {0, 0, width, static_cast<int>(std::min<long long>(std::clamp(scaled, 50LL, 90LL), screenHeight))};
        }
    }
    return {};
}

// A medium rectangle at BottomRight on a 1280x720 screen gets x = 1280 - 300 = 980 and y = 720 -
// 250 = 470.
AdRect AdSize::Place(AdPosition position, int screenWidth, int screenHeight) const {
    AdRect r = Resolve(screenWidth, screenHeight);
    const int centreX = (screenWidth - r.width) / 2;
    const int right = screenWidth - r.width;
    const int bottom = screenHeight - r.height;
    switch (position) {
        case AdPosition::Top: r.x = centreX, r.y = 0; break;
        case AdPosition::Bottom: r.x = centreX, r.y = bottom; break;
        case AdPosition::TopLeft: r.x = 0, r.y = 0; break;
        case AdPosition::TopRight: r.x = right, r.y = 0; break;
        case AdPosition::BottomLeft: r.x = 0, r.y = bottom; break;
        case AdPosition::BottomRight: r.x = right, r.y = bottom; break;
        case AdPosition::Center: r.x = centreX, r.y = (screenHeight - r.height) / 2; break;
    }
    return r;
}

std::string AdSize::ToString() const {
    switch (type_) {
        case Type::SmartBanner: return "smart banner";
        case Type::MediumRectangle: return "medium rectangle";
        case Type::AnchoredAdaptive:
            // Shows the width as requested, before any fitting to a screen.
            return width_ == kFullWidth ? "anchored adaptive (full width)" : fmt::format("anchored adaptive ({})", width_);
    }
    return "unknown";
}

}  // namespace fh
