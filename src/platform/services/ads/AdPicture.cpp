/*
 * Draws a placeholder picture from a seed: a hash of the seed picks a fill colour, its complement
 * colours the frame, and the pixels are written row by row. The same seed and size give the same
 * pixels; the label is only stored.
 */
#include "platform/services/ads/AdPicture.h"

#include <algorithm>
#include <array>

namespace fh {

namespace {

std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        // The cast stops a signed char from sign-extending, which would change the hash for
        // non-ASCII bytes.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Each channel takes seven bits and lands in 64..191.
std::array<std::uint8_t, 4> Colour(std::uint32_t bits) {
    return {static_cast<std::uint8_t>(64 + (bits & 0x7f)), static_cast<std::uint8_t>(64 + ((bits >> 8) & 0x7f)),
            static_cast<std::uint8_t>(64 + ((bits >> 16) & 0x7f)), 255};
}

}  // namespace

AdPicture AdPicture::Generate(std::string_view seed, int width, int height, std::string label) {
    AdPicture picture;
    picture.width = std::clamp(width, 1, 1024);
    picture.height = std::clamp(height, 1, 1024);
    picture.label = std::move(label);
    const std::uint32_t hash = Fnv1a(seed);
    const auto fill = Colour(hash);
    // Inverted bits make each fill and frame channel add up to 255, for example 64 against 191.
    const auto frame = Colour(~hash);
    // A 320x50 picture gets a border of 50 / 16 = 3 pixels; small ones still get 1.
    const int border = std::max(1, std::min(picture.width, picture.height) / 16);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            bool edge = x < border || y < border || x >= picture.width - border || y >= picture.height - border;
            const auto& c = edge ? frame : fill;
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) * 4;
            std::copy(c.begin(), c.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return picture;
}

}  // namespace fh
