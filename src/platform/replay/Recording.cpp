/*
 * Compares frame checks bit by bit and looks up header settings.
 */
#include "platform/replay/Recording.h"

#include <cmath>
#include <cstring>

namespace fh {

namespace {
bool Same(float a, float b) {
    // NaNs are matched first, whatever their bits; the byte compare then tells 0.0 from -0.0,
    // which == would not.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

bool FrameCheck::operator==(const FrameCheck& o) const {
    return subject == o.subject && Same(position.x, o.position.x) && Same(position.y, o.position.y) &&
           Same(position.z, o.position.z) && Same(rotation.x, o.rotation.x) && Same(rotation.y, o.rotation.y) &&
           Same(rotation.z, o.rotation.z) && Same(rotation.w, o.rotation.w) && world == o.world;
}

// Points into `options`, so changing the list can leave it dangling.
const std::string* RecordingHeader::Option(std::string_view name) const {
    for (const auto& [key, value] : options)
        if (key == name) return &value;
    return nullptr;
}

}  // namespace fh
