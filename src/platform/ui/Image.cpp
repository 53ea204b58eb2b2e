/*
 * Guards the fill amount of a picture.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace fh {

void Image::set_fillAmount(float amount) {
    // Tested before clamping, so infinity is refused rather than stored as 1.
    if (!std::isfinite(amount)) {
        Debug::LogError("Image \"" + name() + "\": fill amount is not a number; kept " + std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace fh
