#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

// A picture of a native ad (main image, icon, ad-choices logo): 8-bit RGBA rows, top
// row first. The stand-in draws its own, so nothing is downloaded.
struct AdPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string label;  // what it shows, for tests and the console

    bool empty() const { return width <= 0 || height <= 0; }

    // A framed two-tone card whose colours follow from `seed`, so the same ad unit
    // always gets the same picture.
    static AdPicture Generate(std::string_view seed, int width, int height, std::string label);
};

}  // namespace fh
