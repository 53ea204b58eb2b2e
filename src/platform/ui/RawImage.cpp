/*
 * Replaces the texture rectangle only if all four numbers are finite; otherwise the previous one
 * stays whole.
 */
#include "platform/ui/RawImage.h"

#include <cmath>

#include "platform/core/Log.h"

namespace fh {

void RawImage::set_uvRect(Rect r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) {
        Debug::LogError("RawImage \"" + name() + "\": uv rectangle is not a number; kept");
        return;
    }
    uvRect_ = r;
}

}  // namespace fh
