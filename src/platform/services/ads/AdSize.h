#pragma once
#include <string>

#include "platform/services/ads/AdTypes.h"

namespace fh {

// A banner size as the game asks for it; the pixel size follows from the screen.
class AdSize {
public:
    enum class Type { SmartBanner, MediumRectangle, AnchoredAdaptive };
    static constexpr int kFullWidth = -1;

    static AdSize SmartBanner() { return AdSize(Type::SmartBanner, kFullWidth); }
    static AdSize MediumRectangle() { return AdSize(Type::MediumRectangle, 300); }
    // Landscape anchored adaptive; kFullWidth means the whole screen width.
    static AdSize LandscapeAnchoredAdaptive(int width) { return AdSize(Type::AnchoredAdaptive, width); }

    Type type() const { return type_; }
    int requestedWidth() const { return width_; }
    // Width and height in pixels on a screen of that size (x, y are 0).
    AdRect Resolve(int screenWidth, int screenHeight) const;
    // Where a banner of this size sits at `position`.
    AdRect Place(AdPosition position, int screenWidth, int screenHeight) const;
    std::string ToString() const;

    friend bool operator==(const AdSize&, const AdSize&) = default;

private:
    AdSize(Type type, int width) : type_(type), width_(width) {}

    Type type_;
    int width_;
};

}  // namespace fh
